/*
 * Turns JSON payloads into checked values. The helpers build on each other, from one number text
 * to a pair and then to a pair within limits, and the first failed test ends the read. A refused
 * message may leave `out` partly written, so callers use it only after a reader returns true.
 * Nothing is logged here; the reason goes back to the caller.
 */
#include "MatchMessages.h"

#include <cmath>

#include "match/MatchSync.h"
#include "net/Json.h"

using engine::Vec2;

namespace {

// A plain JSON number is refused here, unlike in ReadWhole, and `out` is untouched on failure.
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
    // The y text is not read once x has failed, so `why` names the first bad key.
    return ReadNumberText(object, xKey, out.x, why) && ReadNumberText(object, yKey, out.y, why);
}

// A pair read as number texts, each within ±limit.x / ±limit.y.
bool ReadPairWithin(const net::Json& object, const char* xKey, const char* yKey, Vec2 limit, Vec2& out,
                    std::string& why) {
    if (!ReadPair(object, xKey, yKey, out, why)) return false;
    // The limits are inclusive: with a limit of 50, a value of 50 passes and -50.5 does not.
    if (std::fabs(out.x) <= limit.x && std::fabs(out.y) <= limit.y) return true;
    why = std::string("\"") + xKey + "\", \"" + yKey + "\" (" + std::to_string(out.x) + ", " +
          std::to_string(out.y) + ") are past their bounds";
    return false;
}

// A whole number sent as text ("2") or as a JSON number (2).
std::optional<int> ReadWhole(const net::Json& object, const char* key) {
    if (const std::string* text = net::GetString(object, key)) {
        auto value = net::ParseFloat(*text);
        // A text that is no number gives nullopt, so ReadTimeUp refuses the message instead of
        // counting it as 0.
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
    constexpr Vec2 absurd{kAbsurdMotion, kAbsurdMotion};
    if (!ReadPairWithin(record, "vx", "vy", absurd, out.velocity, why) ||
        !ReadPairWithin(record, "px", "py", absurd, out.position, why))
        return false;
    // Cleared because callers reuse one record, and an earlier time would otherwise stick. A
    // missing "t" is fine, but an unreadable one refuses the whole record.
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
    // A kick outside the ball's bounds is refused, not clamped. The shot has no limit per axis,
    // since its length is tested below.
    if (!ReadPairWithin(payload, "vx", "vy", {kKickBallSpeed, kKickBallSpeed}, out.velocity, why) ||
        !ReadPairWithin(payload, "px", "py", {MatchSync::kBallBoundX, MatchSync::kBallBoundY}, out.position,
                        why) ||
        !ReadPair(payload, "sx", "sy", out.shot, why))
        return false;
    // The reach is 1.87: (1.2, 1.2) is about 1.70 long and passes, while (1.5, 1.5) is about 2.12
    // and fails although each part is below the reach.
    if (out.shot.Length() <= kKickReach) return true;
    why = "its vector is " + std::to_string(out.shot.Length()) + " long, a kick reaches " +
          std::to_string(kKickReach);
    return false;
}

std::optional<Side> ReadGoalSide(const net::Json& payload) {
    const std::string* side = net::GetString(payload, "side");
    if (!side) return std::nullopt;
    // Compares with the same texts Game::Goal sends, so writer and reader cannot drift apart.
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
    // Filled in one go after all three were read, so a refused message leaves `out` unchanged.
    out = {*status, *red, *blue};
    return true;
}
