#pragma once

// Writing Socket.IO event frames, 42["name",payload], as the exact text that goes on the wire.

#include <string>
#include <string_view>

#include "net/JsonWriter.h"
#include "net/Socket.h"

namespace net {

// Names the Socket.IO server reserves; it closes the whole connection when an event uses one.
bool IsReservedEventName(std::string_view name);

// Serializes events into caller-owned buffers, so a warmed-up buffer is reused without allocating.
// Keys keep their insertion order; invalid UTF-8 in a string becomes U+FFFD instead of throwing.
// One writer per thread.
class EventWriter {
  public:
    // Replaces the contents of `out` with 42["event",payload], or 42["event"] when `payload` is null.
    void Write(std::string& out, std::string_view event, const Json* payload);

  private:
    JsonWriter json_;
};

}  // namespace net
