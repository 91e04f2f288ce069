#pragma once

// Writing JSON documents as compact text, byte for byte what nlohmann's dump() writes with invalid
// UTF-8 replaced by U+FFFD, but without going through its character-at-a-time output: this runs for
// every emit.

#include <memory>
#include <string>

#include "net/Socket.h"

namespace net {

// Appends documents to caller-owned buffers, so a warmed-up buffer is reused without allocating. Keys keep
// their insertion order. One writer per thread.
class JsonWriter {
  public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void Append(std::string& out, const Json& value);

  private:
    class Text;
    void Write(Text& out, const Json& value);
    void WriteNumber(Text& out, const Json& value);
    // nlohmann's own serializer, for what is rare and easy to get subtly wrong: strings that are not
    // valid UTF-8, and binary values.
    void WriteWithLibrary(Text& out, const Json& value);

    struct Fallback;
    std::unique_ptr<Fallback> fallback_;
};

}  // namespace net
