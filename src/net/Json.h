#pragma once

// The number conventions of the wire in one place: numbers are read as single precision, whole numbers
// come from truncation toward zero, and number text is the invariant en-US form (decimal point, .NET-style
// exponents), independent of the process locale. Nothing here throws on bad input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/Socket.h"

namespace net {

// A JSON integer or float as single precision; nullopt for any other kind or a value beyond float range.
std::optional<float> ToFloat(const Json& value);
// The field `key` of an object read with ToFloat; nullopt when `object` is not an object or lacks the key.
std::optional<float> GetFloat(const Json& object, std::string_view key);
// Truncation toward zero to a 32-bit whole number: 12.7 -> 12, -12.7 -> -12; nullopt for NaN, infinity or
// a value outside the int32 range.
std::optional<std::int32_t> TruncateToInt(double value);
// GetFloat followed by TruncateToInt.
std::optional<std::int32_t> GetInt(const Json& object, std::string_view key);
// The text a balance label shows for the field `key` ("co", "ti"): the number as FormatFloat writes it,
// held to -kMaxShownBalance..kMaxShownBalance (nine digits, the most a balance label has room for); "0"
// when the field is missing or not a number.
inline constexpr std::int64_t kMaxShownBalance = 999'999'999;
std::string BalanceText(const Json& record, std::string_view key);
// The text of a string field, or nullptr when the field is missing or not a string. Valid while `object`
// is unchanged.
const std::string* GetString(const Json& object, std::string_view key);

bool HasKey(const Json& object, std::string_view key);
bool HasString(const Json& object, std::string_view key);
bool HasNumber(const Json& object, std::string_view key);

// Number text: "4", "1.5", "-0.25", "4" for 4.0; accepts exponents in either case ("1E-05", "1e-5") and a
// leading '+', surrounding spaces allowed. Rejects garbage, trailing characters, NaN, infinity and values
// beyond float range.
std::optional<float> ParseFloat(std::string_view text);
// Shortest text that reads back as the same float: "4", "1.5", "-0.25"; scientific the .NET way ("1E-05",
// "1.5E+15") when the decimal exponent is -5 or lower, or at least 15. NaN and infinities give "NaN",
// "Infinity" and "-Infinity".
std::string FormatFloat(float value);
// FormatFloat appended to `out`, for building text without a temporary.
void AppendFloat(std::string& out, float value);

}  // namespace net
