#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "match/Side.h"
#include "net/Socket.h"

// Readers of the in-match messages other clients send through the server. Motion values travel as
// number text; a reader refuses a message rather than hand on a value that is missing, not number
// text, NaN, infinite or absurd, and says why in `why`. The server holds what it relays within the
// same bounds (server/README.md); these are the second line.

// No motion value of an honest client comes near this: 40 pitches, ten times the fastest a body
// moves in the physics (2 units a 0.02 s step). World units, or units a second.
inline constexpr float kAbsurdMotion = 1000.0f;
// A kick's ball velocity per axis: a shot adds up to about 20 units a second to what the ball had.
inline constexpr float kKickBallSpeed = 50.0f;
// A kick's reach, centre to centre: the disc's trigger (0.65) and the ball's radius (0.22), and 1.0 for
// the latency the server allows (a disc at full stick for a quarter of a second).
inline constexpr float kKickReach = 0.65f + 0.22f + 1.0f;

// One record of "OnGameData": a player record (the sender's disc) or the ball record ("s" = "ball").
struct MotionRecord {
    const std::string* sid = nullptr;  // "s"; valid while the payload lives
    bool isBall = false;
    engine::Vec2 velocity;
    engine::Vec2 position;
    std::optional<std::int32_t> time;  // "t" (a JSON number), only in the owner's player record
};
// Refused past kAbsurdMotion.
bool ReadMotionRecord(const net::Json& record, MotionRecord& out, std::string& why);

// "throwBall" / "throwBallPass": the ball's state when the kicker pressed, and the kick vector
// (ball position − kicker position). Refused past kKickBallSpeed, the ball's bounds or kKickReach.
struct KickMessage {
    engine::Vec2 velocity;
    engine::Vec2 position;
    engine::Vec2 shot;
};
bool ReadKick(const net::Json& payload, KickMessage& out, std::string& why);

// "goal": the scoring side, "0" (red) or "1" (blue); nullopt for anything else.
std::optional<Side> ReadGoalSide(const net::Json& payload);

// "timeUp": {"data": {"status", "redGoal", "blueGoal"}}, whole numbers as text (or as JSON numbers).
struct TimeUpMessage {
    int status = 0;
    int redGoal = 0;
    int blueGoal = 0;
};
bool ReadTimeUp(const net::Json& payload, TimeUpMessage& out, std::string& why);
