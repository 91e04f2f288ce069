#pragma once

#include <string>
#include <string_view>

namespace net {

// Checks that `json` is one complete JSON text (RFC 8259, as strict as the document parser: UTF-8
// validated, paired surrogates, no number that overflows a double) and an array whose first element is a
// string, without building a document: the read only needs to know that the parse in Poll()
// will succeed, and the event's name. On success the name, unescaped, is in `name` and nullptr is
// returned; otherwise the reason. `stack` is scratch space, kept between calls so that nothing is
// allocated once it has grown to the deepest nesting seen.
const char* CheckEventShape(std::string_view json, std::string& name, std::string& stack);

}  // namespace net
