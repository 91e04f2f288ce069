#include "Text.h"

#include <algorithm>

namespace engine {

std::string_view BoundText(std::string_view text, std::size_t maxChars, std::string& scratch) {
    // Count code points by their lead bytes; the cut falls before the lead byte of code point maxChars
    // + 1, so a sequence is never split (a stray continuation byte counts with the one before it).
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == maxChars) {
            scratch.assign(text.substr(0, i));
            scratch += "\u2026";
            return scratch;
        }
        ++chars;
    }
    return text;
}

std::string_view ShownText(const Text& label, std::string& scratch) {
    return BoundText(label.text, std::min(label.maxChars, Text::kMaxDrawnChars), scratch);
}

}  // namespace engine
