#pragma once

// What JSON from outside (the server, a download) may be before the document parser sees it. The
// document model copies nested values recursively, so a value nested deep enough overflows the stack
// when an object grows or a handler copies it: no text nested deeper than kMaxJsonDepth is parsed. A
// lone UTF-16 surrogate escape, which JavaScript writes and reads, costs only its own character.

#include <cstddef>
#include <string>
#include <string_view>

#include "net/Socket.h"

namespace net {

// Deeper than any message of the game (the deepest, a league table or a room record, is about 5 levels).
inline constexpr std::size_t kMaxJsonDepth = 64;

// True when no array or object in `json` opens more than `maxDepth` levels deep (the outermost is level
// 1). Brackets inside strings do not count; the text is not otherwise checked.
bool NestingWithin(std::string_view json, std::size_t maxDepth = kMaxJsonDepth);

// Rewrites every \uD800-\uDFFF escape that is not half of a high-low pair as \uFFFD, in place (the
// same length), so the strict parser reads the replacement character instead of refusing the text.
// Returns how many were rewritten.
std::size_t ReplaceLoneSurrogates(std::string& json);

// Parses outside JSON: within kMaxJsonDepth, lone surrogates read as U+FFFD. A discarded value (see
// Json::is_discarded) when the text is too deep or not JSON.
Json ParseOutsideJson(std::string_view json);

}  // namespace net
