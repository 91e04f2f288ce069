/*
 * Reads numbers and strings out of parsed JSON and converts between floats and text. The field
 * readers go through one lookup that answers null for a non-object or an absent key, so callers
 * get a fallback instead of an exception. Integer reads pass through single precision before
 * truncation, and balance text ends in the same formatter as other floats.
 */
#include "net/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace net {

namespace {

// The pointer refers into `object`, so it lasts only as long as that element does.
const Json* FindField(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<float> ToFloat(const Json& value) {
    double d;
    if (value.is_number_integer()) {
        // Integers above the int64 maximum are stored unsigned; reading them as int64 would turn
        // them negative.
        d = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                       : static_cast<double>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        d = value.get<double>();
    } else {
        return std::nullopt;
    }
    // Checked before the cast, because converting a double outside float's range is undefined
    // behaviour.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<float> GetFloat(const Json& object, std::string_view key) {
    const Json* field = FindField(object, key);
    return field ? ToFloat(*field) : std::nullopt;
}

std::optional<std::int32_t> TruncateToInt(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    double whole = std::trunc(value);
    // Both int32 limits are exact as doubles. Truncating first lets 2147483647.9 pass as
    // 2147483647.
    if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

// Going through float rounds large integers: 16777217 comes back as 16777216.
std::optional<std::int32_t> GetInt(const Json& object, std::string_view key) {
    auto f = GetFloat(object, key);
    return f ? TruncateToInt(*f) : std::nullopt;
}

std::string BalanceText(const Json& record, std::string_view key) {
    const Json* field = FindField(record, key);
    if (!field || !field->is_number()) return "0";
    double value = field->get<double>();
    // NaN fails every comparison, so it would slip past the clamp below and be shown as "NaN".
    if (std::isnan(value)) return "0";
    // Compared as a double, before narrowing: 1234567890 gives "999999999", and an infinity ends
    // here too.
    if (std::fabs(value) >= static_cast<double>(kMaxShownBalance))
        return value > 0 ? std::to_string(kMaxShownBalance) : "-" + std::to_string(kMaxShownBalance);
    return FormatFloat(static_cast<float>(value));
}

const std::string* GetString(const Json& object, std::string_view key) {
    const Json* field = FindField(object, key);
    return field && field->is_string() ? field->get_ptr<const std::string*>() : nullptr;
}

bool HasKey(const Json& object, std::string_view key) {
    return FindField(object, key) != nullptr;
}

bool HasString(const Json& object, std::string_view key) {
    return GetString(object, key) != nullptr;
}

bool HasNumber(const Json& object, std::string_view key) {
    const Json* field = FindField(object, key);
    return field && field->is_number();
}

std::optional<float> ParseFloat(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    // from_chars takes '-' but not '+'; a sign followed by another sign stays invalid.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this, "+-5" would lose its plus and read as -5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars stops at the first character it can't use, so "12abc" is caught by ptr != end; it
    // also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // Shortest round-trip digits in scientific form ("-1.5e+15"), then laid out the .NET way.
    char sci[32];
    auto [end, ec] = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    if (ec != std::errc()) return;
    const char* p = sci;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[16];
    int count = 0;
    // Collects the digits without the point: "1.5e+15" leaves "15" with count 2, and p stops on
    // the 'e'.
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.' && count < static_cast<int>(sizeof digits)) digits[count++] = *p;
    int exponent = 0;
    // from_chars rejects a leading '+', so that is skipped; a '-' stays and makes the exponent
    // negative.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);

    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, count - 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = exponent < 0 ? -exponent : exponent;
        // Pads the exponent to at least two digits, so 1e-5 becomes "1E-05".
        if (magnitude < 10) out += '0';
        char expText[8];
        auto expEnd = std::to_chars(expText, expText + sizeof expText, magnitude).ptr;
        out.append(expText, expEnd);
    } else if (exponent >= 0) {
        // Digits that belong before the point. 1500 has digits "15" and exponent 3, so whole is 4
        // and two zeros follow; 12.5 has "125" and exponent 1, so the point goes after "12".
        int whole = exponent + 1;
        if (count <= whole) {
            out.append(digits, count);
            out.append(whole - count, '0');
        } else {
            out.append(digits, whole);
            out += '.';
            out.append(digits + whole, count - whole);
        }
    } else {
        out += "0.";
        // Exponent -4 needs three zeros after the point: 2.5e-04 becomes "0.00025".
        out.append(-exponent - 1, '0');
        out.append(digits, count);
    }
}

std::string FormatFloat(float value) {
    std::string text;
    AppendFloat(text, value);
    return text;
}

}  // namespace net
