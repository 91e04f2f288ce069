#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "match/MatchMessages.h"
#include "match/ReportAge.h"
#include "match/StateReport.h"
#include "net/Socket.h"

namespace engine {
class Rigidbody2D;
}

// The state synchronisation of an online match: the state report this client keeps sending, the ball
// target that relayed ball records and kicks set, and the pull of the ball toward it every physics
// step. Every client runs the same correction, so the balls of all clients stay together.
class MatchSync {
  public:
    // The ball target is held within these bounds (units per second, world units).
    static constexpr float kBallSpeedLimit = 20.0f;
    static constexpr float kBallBoundX = 11.8f;
    static constexpr float kBallBoundY = 6.68f;
    // A disc's reported velocity is held within this per axis: twice JOYSTICK_SPEED (4 units a second),
    // for the push of a collision.
    static constexpr float kDiscSpeedLimit = 8.0f;
    // More records than this in one "OnGameData" are not applied (six discs and a ball is seven).
    static constexpr std::size_t kMaxRecords = 32;

    // Reports of a disc standing still change the form of their "px" text this often (physics steps), so
    // that their echoes can be timed; after kStillForms forms the plain text comes back.
    static constexpr int kStillFormSteps = 5;
    static constexpr int kStillForms = 8;

    // Starts the report over for the client with socket id `sid`. With `prediction`, the age of relayed
    // reports is estimated from the echoes of this client's own (remote prediction).
    void Init(const std::string& sid, bool prediction = false);
    // The target becomes the ball's own state, which holds it there until a record arrives.
    void HoldBall(const engine::Rigidbody2D& ball);
    // The target after a goal: still, on the kick-off spot.
    void ResetBall(engine::Vec2 spot);
    // Where the ball is pulled (world units, units per second); the controller exposes them as its
    // `ballPosition` and `ballVelocity`.
    engine::Vec2& targetPosition() { return ballPosition_; }
    engine::Vec2& targetVelocity() { return ballVelocity_; }

    // Rewrites the report in place: the local disc, the owner's time left (none unless this client
    // owns the room) and the ball as this client sees it. Missing bodies leave their record as it is.
    void Refresh(const engine::Rigidbody2D* disc, std::optional<float> ownerSecondsLeft,
                 const engine::Rigidbody2D* ball);
    // The state report {"player", "ball"}, valid as long as this object.
    const net::Json& report() const { return report_.jsonAll(); }
    // The report went out at `now` (game seconds).
    void Sent(double now);
    // How old the state in a relayed report is when it arrives, seconds; 0 without remote prediction.
    // A report is refreshed before its sender's physics step and sent after it, so its state is a step
    // older than the sending its echo is timed from.
    float reportAge() const;
    const ReportAge& age() const { return age_; }

    // Moves the ball one physics step of `dt` seconds toward the target, held within the bounds first.
    void CorrectBall(engine::Rigidbody2D& ball, float dt);

    // Applies an "OnGameData" payload that arrived at `now` (game seconds) in list order: a ball record
    // sets the target, and every valid player record goes to `onPlayer`, held on the pitch and within
    // kDiscSpeedLimit. Bad records are logged and skipped, records past kMaxRecords too.
    void Apply(const net::Json& payload, double now,
               const std::function<void(const MotionRecord&)>& onPlayer);

    // The "throwBall" / "throwBallPass" payload for a kick of `ball` by the disc at `kicker`.
    static net::Json KickPayload(const engine::Rigidbody2D& ball, engine::Vec2 kicker);
    // Applies the server's echo of a kick named `event`: the ball and the target take the state the
    // kicker saw, then the ball gets the force shot x `speed` for one step. A bad message is logged and
    // changes nothing.
    void ApplyKick(const char* event, const net::Json& payload, float speed, engine::Rigidbody2D* ball);

  private:
    static void HoldDisc(MotionRecord& record);
    // The number of extra zeros for "px" of a disc in this state, counting the steps it has stood still.
    int StillForm(engine::Vec2 velocity, engine::Vec2 position);

    StateReport report_;  // jsonPlayer, jsonBall and jsonAll, reused for every report
    std::string sid_;
    bool prediction_ = false;
    ReportAge age_;
    engine::Vec2 stillVelocity_, stillPosition_;  // the disc's state when it last changed
    int stillSteps_ = 0;
    int stillForm_ = 0;
    engine::Vec2 ballPosition_, ballVelocity_;
};
