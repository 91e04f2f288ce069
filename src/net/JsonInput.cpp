#include "net/JsonInput.h"

#include <cstdint>
#include <optional>

namespace net {

namespace {

std::optional<std::uint32_t> Hex4At(std::string_view s, std::size_t pos) {
    if (pos + 4 > s.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = pos; i < pos + 4; ++i) {
        char c = s[i];
        int h = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (h < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(h);
    }
    return value;
}

}  // namespace

bool NestingWithin(std::string_view json, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for zero keeps a stray closer from wrapping the unsigned count.
            --depth;
        }
    }
    return true;
}

std::size_t ReplaceLoneSurrogates(std::string& json) {
    std::size_t replaced = 0;
    for (std::size_t i = json.find('\\'); i != std::string::npos && i + 1 < json.size();
         i = json.find('\\', i)) {
        if (json[i + 1] != 'u') {
            i += 2;  // \\ \" \n ...: the next character is escaped, whatever it is
            continue;
        }
        auto unit = Hex4At(json, i + 2);
        if (!unit || *unit < 0xD800 || *unit > 0xDFFF) {
            i += 2;
            continue;
        }
        // Hex4At has read up to i + 6, so this compare starts inside the text or at its end, where
        // it finds no match instead of throwing.
        if (*unit <= 0xDBFF && json.compare(i + 6, 2, "\\u") == 0) {
            auto low = Hex4At(json, i + 8);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                i += 12;  // a proper pair
                continue;
            }
        }
        json.replace(i + 2, 4, "FFFD");
        ++replaced;
        i += 6;
    }
    return replaced;
}

Json ParseOutsideJson(std::string_view json) {
    if (!NestingWithin(json)) return Json(Json::value_t::discarded);
    Json value = Json::parse(json.begin(), json.end(), nullptr, false);
    if (!value.is_discarded() || json.find("\\u") == std::string_view::npos) return value;
    std::string repaired(json);
    if (ReplaceLoneSurrogates(repaired) == 0) return value;
    return Json::parse(repaired, nullptr, false);
}

}  // namespace net
