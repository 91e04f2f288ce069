/*
 * Checks in a single pass, without building a document, that a text is one JSON array whose first
 * element is a string, and hands back that string decoded. CheckEventShape holds the grammar: a
 * state says what may come next, and a stack of open brackets stands in for recursion. Scanner
 * holds the position and consumes one token at a time, reporting failure as false, which
 * CheckEventShape turns into a reason. Strings are decoded only where an output is given, yet are
 * validated in full either way.
 */
#include "net/EventShape.h"

#include <charconv>
#include <cstdint>

#include "net/JsonInput.h"

namespace net {

namespace {

constexpr const char* kMalformed = "malformed JSON";

// The four whitespace characters JSON allows; std::isspace would also accept vertical tab and form
// feed, and depends on the locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for anything but a hex digit, which Hex4 relies on to stop.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes the shortest encoding of `cp`: U+20AC, for example, becomes E2 82 AC. Surrogates are not
// checked here; Escape has paired or replaced them before calling.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Token methods expect `pos` on the first character of their token and leave it just past the end
// on success. After a false `pos` may be in the middle of the token, so the caller has to give up
// rather than try another reading.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : s_(text) {}

    std::size_t pos = 0;
    bool loneSurrogates = false;  // a surrogate escape without its other half was read (as U+FFFD)

    bool AtEnd() const { return pos >= s_.size(); }
    // Unchecked: call it only when AtEnd() is false.
    char Peek() const { return s_[pos]; }
    void SkipSpace() {
        while (pos < s_.size() && IsSpace(s_[pos])) ++pos;
    }

    // A string starting at the opening quote; its decoded text goes to `out` when given.
    bool String(std::string* out) {
        ++pos;
        while (pos < s_.size()) {
            // Unsigned, because with a signed char the bytes from 0x80 up would be negative and
            // fall into the control character test below.
            auto c = static_cast<unsigned char>(s_[pos]);
            if (c == '"') {
                ++pos;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                if (out) *out += static_cast<char>(c);
                ++pos;
            } else if (!Utf8(out)) {
                return false;
            }
        }
        return false;
    }

    // Looks only at the word itself. In "truex" it takes "true", and the x is then rejected by
    // CheckEventShape, which expects a comma or a closing bracket.
    bool Literal(std::string_view word) {
        if (s_.substr(pos, word.size()) != word) return false;
        pos += word.size();
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? whose value is finite as a double.
    bool Number() {
        // Follows the grammar by hand and estimates the size on the way, so that the costlier
        // from_chars runs only for values near or past the limit of a double.
        std::size_t start = pos;
        if (s_[pos] == '-') ++pos;
        if (AtEnd() || !IsDigit(Peek())) return false;
        long magnitude = 0;  // decimal exponent of the leading significant digit, roughly
        bool seenSignificant = false;
        // A leading zero ends the integer part. In "01" the number is just "0", and the leftover 1
        // fails as a missing comma.
        if (Peek() == '0') {
            ++pos;
        } else {
            while (!AtEnd() && IsDigit(Peek())) {
                if (seenSignificant) ++magnitude;
                seenSignificant = true;
                ++pos;
            }
        }
        if (!AtEnd() && Peek() == '.') {
            ++pos;
            if (AtEnd() || !IsDigit(Peek())) return false;
            while (!AtEnd() && IsDigit(Peek())) {
                // Only the zeros before the first significant digit, and that digit, move the
                // estimate: 0.001 ends at -3, while 123.45 stays at 2.
                if (!seenSignificant) {
                    --magnitude;
                    seenSignificant = Peek() != '0';
                }
                ++pos;
            }
        }
        long exponent = 0;
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++pos;
            bool negative = false;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) negative = s_[pos++] == '-';
            if (AtEnd() || !IsDigit(Peek())) return false;
            while (!AtEnd() && IsDigit(Peek())) {
                // Stops growing once it has six digits, so a very long exponent cannot overflow;
                // the remaining digits are still consumed.
                if (exponent < 100000) exponent = exponent * 10 + (Peek() - '0');
                ++pos;
            }
            if (negative) exponent = -exponent;
        }
        // 1e400 gives 0 + 400 and goes on to from_chars, which reports it out of range. Tiny
        // values such as 1e-400 return here and are accepted, though from_chars could report an
        // underflow as out of range too. A zero passes whatever its exponent.
        if (!seenSignificant || magnitude + exponent < 300) return true;  // far from overflowing
        double value = 0;
        auto [end, ec] = std::from_chars(s_.data() + start, s_.data() + pos, value);
        return ec == std::errc() && end == s_.data() + pos;
    }

  private:
    bool Escape(std::string* out) {
        // A backslash as the last character has nothing to escape.
        if (pos + 1 >= s_.size()) return false;
        char e = s_[pos + 1];
        pos += 2;
        char plain = 0;
        switch (e) {
            case '"':
                plain = '"';
                break;
            case '\\':
                plain = '\\';
                break;
            case '/':
                plain = '/';
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!Hex4(cp)) return false;
                if (cp >= 0xD800 && cp <= 0xDFFF) {
                    // A high surrogate takes the low one that follows; either alone reads as U+FFFD, as
                    // the JavaScript peers read it (the document parser gets the same after the repair).
                    std::size_t after = pos;
                    std::uint32_t low = 0;
                    bool paired = cp <= 0xDBFF && s_.substr(pos, 2) == "\\u" && (pos += 2, Hex4(low)) &&
                                  low >= 0xDC00 && low <= 0xDFFF;
                    if (paired) {
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        pos = after;
                        cp = 0xFFFD;
                        loneSurrogates = true;
                    }
                }
                if (out) AppendUtf8(*out, cp);
                return true;
            }
            default:
                return false;
        }
        if (out) *out += plain;
        return true;
    }

    bool Hex4(std::uint32_t& value) {
        if (pos + 4 > s_.size()) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            int h = HexValue(s_[pos++]);
            if (h < 0) return false;
            value = (value << 4) | static_cast<std::uint32_t>(h);
        }
        return true;
    }

    // One multi-byte UTF-8 sequence, by the table of RFC 3629 (no overlongs, surrogates or > U+10FFFF).
    bool Utf8(std::string* out) {
        // Reads as 0 past the end, which is below every accepted continuation range, so a
        // truncated sequence fails without a separate length check.
        auto byte = [&](std::size_t i) { return i < s_.size() ? static_cast<unsigned char>(s_[i]) : 0u; };
        unsigned c = byte(pos);
        int length;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // The second byte carries the special limits: after E0 and F0 they exclude overlong
            // forms, after ED the surrogates D800 to DFFF, and after F4 anything above U+10FFFF.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        unsigned second = byte(pos + 1);
        if (second < low || second > high) return false;
        for (int i = 2; i < length; ++i) {
            unsigned next = byte(pos + i);
            if (next < 0x80 || next > 0xBF) return false;
        }
        if (out) out->append(s_.data() + pos, length);
        pos += length;
        return true;
    }

    std::string_view s_;
};

}  // namespace

const char* const kNestedTooDeep = "nested deeper than 64 levels";

// Returns nullptr when the text is acceptable, otherwise a constant string with the reason.
// `stack` is working space lent by the caller. `name` and `loneSurrogates` are to be relied on
// only after nullptr, as a failure can leave the name half read.
const char* CheckEventShape(std::string_view json, std::string& name, std::string& stack,
                            bool& loneSurrogates) {
    static_assert(kMaxJsonDepth == 64, "kNestedTooDeep names the limit");
    enum class Next { ValueOrEnd, Value, KeyOrEnd, Key, Colon, AfterValue };
    loneSurrogates = false;
    name.clear();
    stack.clear();
    Scanner in(json);
    if (json.substr(0, 3) == "\xEF\xBB\xBF") in.pos = 3;  // a byte order mark, skipped like the parser does
    in.SkipSpace();
    if (in.AtEnd() || in.Peek() != '[') return "event data is not an array";
    ++in.pos;
    stack.push_back('[');
    std::size_t elements = 0;  // of the outer array
    Next next = Next::ValueOrEnd;
    for (;;) {
        in.SkipSpace();
        // Copied before any return of nullptr, so the result covers every string and key, not just
        // the name.
        loneSurrogates = in.loneSurrogates;
        // The outer array has closed; only whitespace may follow it.
        if (stack.empty()) return in.AtEnd() ? nullptr : kMalformed;
        // Tested right after a push: 64 open brackets pass and the 65th is refused, before the end
        // of the text is looked at.
        if (stack.size() > kMaxJsonDepth) return kNestedTooDeep;
        if (in.AtEnd()) return kMalformed;
        char c = in.Peek();
        switch (next) {
            case Next::ValueOrEnd:
                // A closing bracket is accepted here only directly after the opening one. After a
                // comma the state is Value, so "[1,]" is malformed.
                if (c == ']') {
                    if (stack.size() == 1 && elements == 0) return "event array is empty";
                    stack.pop_back();
                    ++in.pos;
                    next = Next::AfterValue;
                    break;
                }
                [[fallthrough]];
            case Next::Value: {
                bool isName = false;
                // Counted before any push, so only direct elements of the outer array are
                // numbered, and a first element that is an array or object is refused as a name.
                if (stack.size() == 1) {
                    isName = ++elements == 1;
                    if (isName && c != '"') return "event name is not a string";
                }
                if (c == '{') {
                    stack.push_back('{');
                    ++in.pos;
                    next = Next::KeyOrEnd;
                    break;
                }
                if (c == '[') {
                    stack.push_back('[');
                    ++in.pos;
                    next = Next::ValueOrEnd;
                    break;
                }
                bool ok = c == '"'                   ? in.String(isName ? &name : nullptr)
                          : c == 't'                 ? in.Literal("true")
                          : c == 'f'                 ? in.Literal("false")
                          : c == 'n'                 ? in.Literal("null")
                          : (c == '-' || IsDigit(c)) ? in.Number()
                                                     : false;
                if (!ok) return kMalformed;
                next = Next::AfterValue;
                break;
            }
            case Next::KeyOrEnd:
                if (c == '}') {
                    stack.pop_back();
                    ++in.pos;
                    next = Next::AfterValue;
                    break;
                }
                [[fallthrough]];
            case Next::Key:
                if (c != '"' || !in.String(nullptr)) return kMalformed;
                next = Next::Colon;
                break;
            case Next::Colon:
                if (c != ':') return kMalformed;
                ++in.pos;
                next = Next::Value;
                break;
            case Next::AfterValue: {
                // Cannot be empty: the check at the top of the loop has returned by then.
                char open = stack.back();
                if (c == ',') {
                    ++in.pos;
                    next = open == '[' ? Next::Value : Next::Key;
                } else if ((open == '[' && c == ']') || (open == '{' && c == '}')) {
                    // The closed container was itself a value, so the state stays AfterValue for
                    // the one around it.
                    stack.pop_back();
                    ++in.pos;
                } else {
                    return kMalformed;
                }
                break;
            }
        }
    }
}

}  // namespace net
