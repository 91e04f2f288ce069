/*
 * Reads typed fields from the JSON of a server event and reports what is wrong with it. A handler
 * asks for the fields it needs and then checks ok() once before using any of them, because a
 * failed read returns an empty result and marks the reader as failed for good. Only a reader's
 * first problem is reported. A reader made for a nested object hands its problem to its parent, so
 * the outermost one writes the log line and fails as well.
 */
#include "connection/EventPayload.h"

#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

#include "net/Json.h"
#include "net/LogLimiter.h"

// The names carry their article because they are put straight into messages such as "\"u\" is a
// number, not a string".
std::string_view JsonKindName(const net::Json& value) {
    switch (value.type()) {
        case net::Json::value_t::object:
            return "an object";
        case net::Json::value_t::array:
            return "an array";
        case net::Json::value_t::string:
            return "a string";
        case net::Json::value_t::boolean:
            return "a boolean";
        case net::Json::value_t::number_integer:
        case net::Json::value_t::number_unsigned:
        case net::Json::value_t::number_float:
            return "a number";
        case net::Json::value_t::null:
            return "null";
        default:
            return "something else";
    }
}

namespace {
// One limiter per event name (the handlers' names are a fixed few): a flood of one bad event costs a
// line now and then, while a burst of different mistakes is logged in full.
net::LogLimiter& Limiter(std::string_view event) {
    // The lock guards the lookup only. The returned reference outlives it, which works because a
    // std::map does not move its elements when others are added.
    static std::mutex mutex;
    static std::map<std::string, net::LogLimiter, std::less<>> limiters;
    static net::LogLimiter others(20);
    std::lock_guard lock(mutex);
    auto it = limiters.find(event);
    if (it != limiters.end()) return it->second;
    // Caps the map at 64 names; further names share one limiter, so unexpected names cannot make
    // it grow without end.
    if (limiters.size() >= 64) return others;
    return limiters.try_emplace(std::string(event), 20).first->second;
}
}  // namespace

EventPayload::EventPayload(std::string_view event, const net::Json& payload)
    : event_(event), payload_(payload) {}

EventPayload::EventPayload(EventPayload& parent, const net::Json& object, std::string_view context)
    : event_(parent.event_), payload_(object), parent_(&parent), context_(context) {}

void EventPayload::Fail(std::string_view problem) {
    if (ok_) {
        // Each level puts its context in front: a problem "\"u\" is missing" in a reader with
        // context "data" reaches the parent as "data: \"u\" is missing". A parent that has already
        // failed stays silent.
        if (parent_)
            parent_->Fail(fmt::format("{}: {}", context_, problem));
        else
            Limiter(event_).Warn("server event \"{}\" ignored: {}", event_, problem);
    }
    ok_ = false;
}

bool EventPayload::RequireObject() {
    if (payload_.is_object()) return true;
    // The flag keeps later field reads on the same non-object payload from building the message
    // again.
    if (!objectChecked_)
        Fail(fmt::format("{} is {}, not an object", parent_ ? "it" : "the payload", JsonKindName(payload_)));
    objectChecked_ = true;
    return false;
}

// A key that is present with the value null counts as found here; the typed reader then reports it
// as "null".
const net::Json* EventPayload::Field(std::string_view key, std::string_view kind) {
    if (!RequireObject()) return nullptr;
    auto it = payload_.find(key);
    if (it == payload_.end()) {
        Fail(fmt::format("\"{}\" is missing (expected {})", key, kind));
        return nullptr;
    }
    return &*it;
}

// Lets a caller test for an optional field without failing the reader. It is true for a null value
// too.
bool EventPayload::Has(std::string_view key) const {
    return payload_.is_object() && payload_.contains(key);
}

std::optional<std::int32_t> EventPayload::Int(std::string_view key) {
    const net::Json* v = Field(key, "a number");
    if (!v) return std::nullopt;
    if (!v->is_number()) {
        Fail(fmt::format("\"{}\" is {}, not a number", key, JsonKindName(*v)));
        return std::nullopt;
    }
    auto f = net::ToFloat(*v);
    // Either conversion may give nothing, and both cases end in the one range message. Wrong types
    // were already reported above.
    auto i = f ? net::TruncateToInt(*f) : std::nullopt;
    if (!i) Fail(fmt::format("\"{}\" is not a whole number in range", key));
    return i;
}

std::optional<float> EventPayload::Float(std::string_view key) {
    const net::Json* v = Field(key, "a number");
    if (!v) return std::nullopt;
    auto f = net::ToFloat(*v);
    if (!f) Fail(fmt::format("\"{}\" is {}, not a number in range", key, JsonKindName(*v)));
    return f;
}

// The pointer leads into the payload and is no copy, so a caller must copy the text before the
// JSON is changed, moved or destroyed.
const std::string* EventPayload::String(std::string_view key) {
    const net::Json* v = Field(key, "a string");
    if (!v) return nullptr;
    if (!v->is_string()) {
        Fail(fmt::format("\"{}\" is {}, not a string", key, JsonKindName(*v)));
        return nullptr;
    }
    return v->get_ptr<const std::string*>();
}

const net::Json* EventPayload::Object(std::string_view key) {
    const net::Json* v = Field(key, "an object");
    // A null `v` needs no second report, since Field has already failed the reader.
    if (v && !v->is_object()) {
        Fail(fmt::format("\"{}\" is {}, not an object", key, JsonKindName(*v)));
        return nullptr;
    }
    return v;
}

const net::Json* EventPayload::Array(std::string_view key) {
    const net::Json* v = Field(key, "an array");
    if (v && !v->is_array()) {
        Fail(fmt::format("\"{}\" is {}, not an array", key, JsonKindName(*v)));
        return nullptr;
    }
    return v;
}

// There is no conversion: 1 or "true" in place of a JSON boolean fails.
std::optional<bool> EventPayload::Bool(std::string_view key) {
    const net::Json* v = Field(key, "a boolean");
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        Fail(fmt::format("\"{}\" is {}, not a boolean", key, JsonKindName(*v)));
        return std::nullopt;
    }
    return v->get<bool>();
}
