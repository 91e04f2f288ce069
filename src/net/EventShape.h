#pragma once

#include <string>
#include <string_view>

namespace net {

// The reason CheckEventShape gives for a text nested deeper than kMaxJsonDepth (see JsonInput.h): such
// an event is refused on its own, while a malformed frame ends the connection.
extern const char* const kNestedTooDeep;

// Checks that `json` is one complete JSON text (RFC 8259, as strict as the document parser: UTF-8
// validated, no number that overflows a double), nested at most kMaxJsonDepth levels, and an array whose
// first element is a string, without building a document: the read only needs to know that the parse
// in Poll() will succeed, and the event's name. A surrogate escape without its other half reads as
// U+FFFD and sets `loneSurrogates` (the text then needs ReplaceLoneSurrogates before the parse). On
// success the name, unescaped, is in `name` and nullptr is returned; otherwise the reason. `stack` is
// scratch space, kept between calls so that nothing is allocated once it has grown.
const char* CheckEventShape(std::string_view json, std::string& name, std::string& stack,
                            bool& loneSurrogates);

}  // namespace net
