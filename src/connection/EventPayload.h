#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/Socket.h"

// Reads the fields of one server event's payload for a handler. The first problem (a payload that is
// not an object, a missing key, a value of the wrong kind) is logged once, naming the event, and
// makes ok() false; handlers read every field they need first and change the state only when ok().
class EventPayload {
  public:
    EventPayload(std::string_view event, const net::Json& payload);
    // Reads an object inside the payload (an array element, "data"); its problems are reported through
    // `parent`, prefixed with `context` ("a friend entry").
    EventPayload(EventPayload& parent, const net::Json& object, std::string_view context);

    bool ok() const { return ok_; }

    // Required fields: a problem is logged and ok() turns false.
    std::optional<std::int32_t> Int(std::string_view key);  // a number, truncated toward zero
    std::optional<float> Float(std::string_view key);
    const std::string* String(std::string_view key);
    const net::Json* Object(std::string_view key);
    const net::Json* Array(std::string_view key);
    std::optional<bool> Bool(std::string_view key);

    // Whether the field is there at all (optional fields are read only when present).
    bool Has(std::string_view key) const;
    // Fails (once) unless the payload is an object: for events whose fields are all optional.
    bool RequireObject();

    // Logs `problem` for this event (once) and makes ok() false.
    void Fail(std::string_view problem);

  private:
    const net::Json* Field(std::string_view key, std::string_view kind);
    std::string_view event_;
    const net::Json& payload_;
    EventPayload* parent_ = nullptr;
    std::string_view context_;
    bool ok_ = true;
    bool objectChecked_ = false;
};

// The kind of a JSON value for log lines: "an object", "an array", "a number", "a string", ...
std::string_view JsonKindName(const net::Json& value);
