#include "net/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace net {

namespace {

// Bytes that a JSON string cannot hold as they are: control characters, the quote and the backslash.
constexpr std::array<bool, 128> MakeEscapeTable() {
    std::array<bool, 128> escape{};
    for (int c = 0; c < 128; ++c) escape[c] = c < 0x20 || c == '"' || c == '\\';
    return escape;
}
constexpr std::array<bool, 128> kNeedsEscape = MakeEscapeTable();

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `s[i]` (no overlong forms, no surrogates, nothing past
// U+10FFFF), or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    unsigned char lead = at(0);
    if (lead >= 0xC2 && lead <= 0xDF) return IsContinuation(at(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned char second = at(1);
        bool ok = lead == 0xE0   ? second >= 0xA0 && second <= 0xBF
                  : lead == 0xED ? second >= 0x80 && second <= 0x9F
                                 : IsContinuation(second);
        return ok && IsContinuation(at(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned char second = at(1);
        bool ok = lead == 0xF0   ? second >= 0x90 && second <= 0xBF
                  : lead == 0xF4 ? second >= 0x80 && second <= 0x8F
                                 : IsContinuation(second);
        return ok && IsContinuation(at(2)) && IsContinuation(at(3)) ? 4 : 0;
    }
    return 0;
}

// The library's serializer writes through an adapter bound once; pointing it at the caller's buffer per
// call avoids a new adapter (a shared_ptr allocation) each time.
class RetargetableOutput final : public nlohmann::detail::output_adapter_protocol<char> {
  public:
    void write_character(char c) override { target->push_back(c); }
    void write_characters(const char* s, std::size_t length) override { target->append(s, length); }
    std::string* target = nullptr;
};

}  // namespace

// The caller's buffer, written through a pointer: it is opened ahead of the writing, doubling, and cut
// to the written length at the end, which is much cheaper than growing a std::string a piece at a time.
// It is opened only as far as the document needs, not to its whole capacity: opening zero-fills.
class JsonWriter::Text {
  public:
    explicit Text(std::string& out) : out_(out), length_(out.size()) {}
    ~Text() { out_.resize(length_); }

    void Put(char c) { *Room(1) = c; }
    void Put(const char* s, std::size_t n) { std::memcpy(Room(n), s, n); }
    void Put(std::string_view s) { Put(s.data(), s.size()); }
    // Writes quoted and escaped text and returns true, or returns false and writes nothing when `text`
    // is not valid UTF-8. Valid sequences beyond ASCII are copied as they are, as dump() does.
    bool PutString(std::string_view text);

    // Hands the buffer, at its written length, to code that appends to it as a std::string.
    template <class Write>
    void AppendDirectly(Write write) {
        out_.resize(length_);
        write(out_);
        length_ = out_.size();
    }

  private:
    // The next `n` bytes, which the caller fills.
    char* Room(std::size_t n) {
        char* at = Reserve(n);
        length_ += n;
        return at;
    }
    // Space for at least `n` more bytes, without counting them as written.
    char* Reserve(std::size_t n) {
        if (length_ + n > out_.size()) Grow(n);
        return out_.data() + length_;
    }
    void Grow(std::size_t n) { out_.resize(std::max(out_.size() * 2, length_ + n + 64)); }

    std::string& out_;
    std::size_t length_;
};

// Written through a pointer into room for the longest possible result of a stretch of input (every byte
// as \u00XX), so the per-byte loop checks no capacity; long texts go a stretch at a time, so that the
// buffer grows with the text and not six times as fast.
bool JsonWriter::Text::PutString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr std::size_t kStretch = 4096;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const std::size_t start = length_;
    char* to = Reserve(std::min(size, kStretch) * 6 + 8);
    *to++ = '"';
    std::size_t stretchEnd = std::min(size, kStretch);
    for (std::size_t i = 0; i < size;) {
        if (i >= stretchEnd) {
            length_ = static_cast<std::size_t>(to - out_.data());
            stretchEnd = std::min(size, i + kStretch);
            to = Reserve((stretchEnd - i) * 6 + 8);
        }
        unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            if (!kNeedsEscape[c]) {
                *to++ = static_cast<char>(c);
                continue;
            }
            *to++ = '\\';
            switch (c) {
                case '"':
                case '\\':
                    *to++ = static_cast<char>(c);
                    break;
                case '\b':
                    *to++ = 'b';
                    break;
                case '\t':
                    *to++ = 't';
                    break;
                case '\n':
                    *to++ = 'n';
                    break;
                case '\f':
                    *to++ = 'f';
                    break;
                case '\r':
                    *to++ = 'r';
                    break;
                default:
                    *to++ = 'u';
                    *to++ = '0';
                    *to++ = '0';
                    *to++ = kHex[c >> 4];
                    *to++ = kHex[c & 0xF];
            }
            continue;
        }
        std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            length_ = start;  // nothing counted as written
            return false;
        }
        std::memcpy(to, text.data() + i, length);
        to += length;
        i += length;
    }
    *to++ = '"';
    length_ = static_cast<std::size_t>(to - out_.data());
    return true;
}

struct JsonWriter::Fallback {
    std::shared_ptr<RetargetableOutput> output = std::make_shared<RetargetableOutput>();
    nlohmann::detail::serializer<Json> serializer{output, ' ', nlohmann::detail::error_handler_t::replace};
};

JsonWriter::JsonWriter() : fallback_(std::make_unique<Fallback>()) {}

JsonWriter::~JsonWriter() = default;

void JsonWriter::Append(std::string& out, const Json& value) {
    Text text(out);
    Write(text, value);
}

void JsonWriter::Write(Text& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            out.Put('{');
            bool first = true;
            for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
                if (!first) out.Put(',');
                first = false;
                if (!out.PutString(key)) WriteWithLibrary(out, Json(key));
                out.Put(':');
                Write(out, member);
            }
            out.Put('}');
            return;
        }
        case Json::value_t::array: {
            out.Put('[');
            bool first = true;
            for (const Json& element : value.get_ref<const Json::array_t&>()) {
                if (!first) out.Put(',');
                first = false;
                Write(out, element);
            }
            out.Put(']');
            return;
        }
        case Json::value_t::string:
            if (!out.PutString(value.get_ref<const std::string&>())) WriteWithLibrary(out, value);
            return;
        case Json::value_t::boolean:
            return out.Put(value.get<bool>() ? std::string_view("true") : std::string_view("false"));
        case Json::value_t::null:
            return out.Put("null", 4);
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return WriteNumber(out, value);
        case Json::value_t::binary:
        case Json::value_t::discarded:
            return WriteWithLibrary(out, value);
    }
}

void JsonWriter::WriteNumber(Text& out, const Json& value) {
    char digits[64];
    char* end = digits;
    if (value.is_number_unsigned()) {
        end = std::to_chars(digits, digits + sizeof digits, value.get<std::uint64_t>()).ptr;
    } else if (value.is_number_integer()) {
        end = std::to_chars(digits, digits + sizeof digits, value.get<std::int64_t>()).ptr;
    } else {
        double d = value.get<double>();
        if (!std::isfinite(d)) return out.Put("null", 4);
        // The library's own shortest form ("5.0", "1e-05"), so the text matches dump() exactly.
        end = nlohmann::detail::to_chars(digits, digits + sizeof digits, d);
    }
    out.Put(digits, static_cast<std::size_t>(end - digits));
}

void JsonWriter::WriteWithLibrary(Text& out, const Json& value) {
    out.AppendDirectly([&](std::string& buffer) {
        fallback_->output->target = &buffer;
        fallback_->serializer.dump(value, false, false, 0);
    });
}

}  // namespace net
