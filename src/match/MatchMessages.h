#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "match/Side.h"
#include "net/Socket.h"

// Readers of the in-match messages other clients send through the server. Motion values travel as
// number text; a reader refuses a message rather than hand on a value that is missing, not number
// text, NaN or infinite, and says why in `why`.

// One record of "OnGameData": a player record (the sender's disc) or the ball record ("s" = "ball").
struct MotionRecord {
    const std::string* sid = nullptr;  // "s"; valid while the payload lives
    bool isBall = false;
    engine::Vec2 velocity;
    engine::Vec2 position;
    std::optional<std::int32_t> time;  // "t" (a JSON number), only in the owner's player record
};
bool ReadMotionRecord(const net::Json& record, MotionRecord& out, std::string& why);

// "throwBall" / "throwBallPass": the ball's state when the kicker pressed, and the kick vector
// (ball position − kicker position).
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
