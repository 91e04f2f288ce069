#include "MatchMessages.h"

#include "net/Json.h"

using engine::Vec2;

namespace {

bool ReadNumberText(const net::Json& object, const char* key, float& out, std::string& why) {
    const std::string* text = net::GetString(object, key);
    if (!text) {
        why = std::string("\"") + key + "\" is missing or not a text";
        return false;
    }
    auto value = net::ParseFloat(*text);
    if (!value) {
        why = std::string("\"") + key + "\" is not a finite number";
        return false;
    }
    out = *value;
    return true;
}

bool ReadPair(const net::Json& object, const char* xKey, const char* yKey, Vec2& out, std::string& why) {
    return ReadNumberText(object, xKey, out.x, why) && ReadNumberText(object, yKey, out.y, why);
}

// A whole number sent as text ("2") or as a JSON number (2).
std::optional<int> ReadWhole(const net::Json& object, const char* key) {
    if (const std::string* text = net::GetString(object, key)) {
        auto value = net::ParseFloat(*text);
        return value ? net::TruncateToInt(*value) : std::nullopt;
    }
    return net::GetInt(object, key);
}

}  // namespace

bool ReadMotionRecord(const net::Json& record, MotionRecord& out, std::string& why) {
    if (!record.is_object()) {
        why = "not an object";
        return false;
    }
    out.sid = net::GetString(record, "s");
    if (!out.sid) {
        why = "\"s\" is missing or not a text";
        return false;
    }
    out.isBall = *out.sid == "ball";
    if (!ReadPair(record, "vx", "vy", out.velocity, why) || !ReadPair(record, "px", "py", out.position, why))
        return false;
    out.time.reset();
    if (net::HasKey(record, "t")) {
        out.time = net::GetInt(record, "t");
        if (!out.time) {
            why = "\"t\" is not a finite number";
            return false;
        }
    }
    return true;
}

bool ReadKick(const net::Json& payload, KickMessage& out, std::string& why) {
    if (!payload.is_object()) {
        why = "not an object";
        return false;
    }
    return ReadPair(payload, "vx", "vy", out.velocity, why) &&
           ReadPair(payload, "px", "py", out.position, why) && ReadPair(payload, "sx", "sy", out.shot, why);
}

std::optional<Side> ReadGoalSide(const net::Json& payload) {
    const std::string* side = net::GetString(payload, "side");
    if (!side) return std::nullopt;
    for (Side s : {RED, BLUE})
        if (*side == GoalSideText(s)) return s;
    return std::nullopt;
}

bool ReadTimeUp(const net::Json& payload, TimeUpMessage& out, std::string& why) {
    const net::Json* data = payload.is_object() && payload.contains("data") ? &payload["data"] : nullptr;
    if (!data || !data->is_object()) {
        why = "no \"data\" object";
        return false;
    }
    auto status = ReadWhole(*data, "status");
    auto red = ReadWhole(*data, "redGoal");
    auto blue = ReadWhole(*data, "blueGoal");
    if (!status || !red || !blue) {
        why = "\"status\", \"redGoal\" and \"blueGoal\" must be whole numbers";
        return false;
    }
    out = {*status, *red, *blue};
    return true;
}
