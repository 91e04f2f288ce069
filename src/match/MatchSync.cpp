/*
 * Exchanges match state between the clients of an online match. Refresh writes the local disc and
 * ball into the report, Sent notes the texts that went out, and Apply reads the relayed records. A
 * ball record changes just the target in ballPosition_ and ballVelocity_, toward which CorrectBall
 * eases the body step by step, while a kick sets body and target together. Player records go to
 * the caller's callback. Init comes first, because sid_ is how Apply recognises this client's own
 * echoes.
 */
#include "match/MatchSync.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "engine/App.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/Player.h"
#include "net/Json.h"
#include "net/LogLimiter.h"

using engine::Vec2;

void MatchSync::Init(const std::string& sid, bool prediction) {
    report_.Init(sid);
    sid_ = sid;
    prediction_ = prediction;
    age_ = ReportAge();
    stillSteps_ = stillForm_ = 0;
}

// Call this before the next Refresh, which rewrites the report in place: the texts noted here must
// be those that went out, or their echo cannot be matched.
void MatchSync::Sent(double now) {
    if (prediction_) age_.Sent(ReportAge::TextsOf(report_.jsonPlayer()), now);
}

float MatchSync::reportAge() const {
    if (!prediction_) return 0.0f;
    return static_cast<float>(age_.seconds()) + (age_.samples() > 0 ? engine::App::kFixedDeltaTime : 0.0f);
}

// Counts calls with an unchanged state, so it relies on one call per physics step. The fifth
// unchanged call gives form 1, the 35th form 7 and the 40th form 0 again; movement returns to form
// 0 at once.
int MatchSync::StillForm(Vec2 velocity, Vec2 position) {
    if (!(velocity == stillVelocity_) || !(position == stillPosition_)) {
        stillVelocity_ = velocity;
        stillPosition_ = position;
        stillSteps_ = stillForm_ = 0;
    } else if (++stillSteps_ % kStillFormSteps == 0) {
        stillForm_ = (stillForm_ + 1) % kStillForms;
    }
    return stillForm_;
}

void MatchSync::HoldBall(const engine::Rigidbody2D& ball) {
    ballVelocity_ = ball.velocity();
    ballPosition_ = ball.position();
}

// Moves the target alone; the ball's body is left to the caller.
void MatchSync::ResetBall(Vec2 spot) {
    ballPosition_ = spot;
    ballVelocity_ = {};
}

void MatchSync::Refresh(const engine::Rigidbody2D* disc, std::optional<float> ownerSecondsLeft,
                        const engine::Rigidbody2D* ball) {
    if (disc) {
        Vec2 v = disc->velocity(), p = disc->position();
        report_.SetPlayer(v, p, prediction_ ? StillForm(v, p) : 0);
    }
    if (ownerSecondsLeft) report_.SetTime(*ownerSecondsLeft);
    if (ball) report_.SetBall(ball->velocity(), ball->position());
}

void MatchSync::CorrectBall(engine::Rigidbody2D& ball, float dt) {
    ballVelocity_ = ballVelocity_.ClampedPerAxis({kBallSpeedLimit, kBallSpeedLimit});
    ballPosition_ = ballPosition_.ClampedPerAxis({kBallBoundX, kBallBoundY});
    Vec2 v = ball.velocity();
    // At a step of 0.02 s this closes 12% of the velocity gap, but the position below just 2%. The
    // clamp to 1 keeps a long step from overshooting the target.
    ball.SetVelocity(v + (ballVelocity_ - v) * std::clamp(6.0f * dt, 0.0f, 1.0f));
    Vec2 p = ball.position();
    ball.SetPosition(p + (ballPosition_ - p) * std::clamp(dt, 0.0f, 1.0f));
}

void MatchSync::Apply(const net::Json& payload, double now,
                      const std::function<void(const MotionRecord&)>& onPlayer) {
    const net::Json* data = payload.is_object() && payload.contains("data") ? &payload["data"] : nullptr;
    if (!data || !data->is_array()) {
        spdlog::warn("\"OnGameData\" without a \"data\" list; ignored");
        return;
    }
    MotionRecord record;
    std::string why;
    for (size_t i = 0; i < data->size(); ++i) {
        // The index counts refused records too: of 40 records the first 32 are read, and the other
        // 8 give one warning.
        if (i >= kMaxRecords) {
            static net::LogLimiter beyond;
            beyond.Warn("\"OnGameData\": {} records beyond the first {} skipped", data->size() - kMaxRecords,
                        kMaxRecords);
            break;
        }
        if (!ReadMotionRecord((*data)[i], record, why)) {
            static net::LogLimiter skipped;
            skipped.Warn("\"OnGameData\": record {} skipped: {}", i, why);
            continue;
        }
        if (record.isBall) {
            // Stored unclamped, since CorrectBall bounds the target before using it.
            ballPosition_ = record.position;
            ballVelocity_ = record.velocity;
        } else {
            // Takes the raw JSON texts, because the extra zeros that tell still reports apart
            // vanish once the number is parsed.
            if (prediction_ && *record.sid == sid_) age_.Echoed(ReportAge::TextsOf((*data)[i]), now);
            HoldDisc(record);
            onPlayer(record);
        }
    }
}

void MatchSync::HoldDisc(MotionRecord& record) {
    // Whatever a server relays, a disc copy never follows a report off the pitch or faster than a disc.
    record.velocity = record.velocity.ClampedPerAxis({kDiscSpeedLimit, kDiscSpeedLimit});
    record.position = record.position.ClampedPerAxis(Player::kBounds);
}

net::Json MatchSync::KickPayload(const engine::Rigidbody2D& ball, Vec2 kicker) {
    Vec2 v = ball.velocity();
    Vec2 p = ball.position();
    // Points from the kicker to the ball, so the force in ApplyKick drives the ball away from the
    // disc.
    Vec2 s = p - kicker;
    net::Json kick = net::Json::object();
    kick["vx"] = net::FormatFloat(v.x);
    kick["vy"] = net::FormatFloat(v.y);
    kick["px"] = net::FormatFloat(p.x);
    kick["py"] = net::FormatFloat(p.y);
    kick["sx"] = net::FormatFloat(s.x);
    kick["sy"] = net::FormatFloat(s.y);
    return kick;
}

void MatchSync::ApplyKick(const char* event, const net::Json& payload, float speed,
                          engine::Rigidbody2D* ball) {
    KickMessage kick;
    std::string why;
    if (!ReadKick(payload, kick, why)) {
        spdlog::warn("\"{}\" ignored: {}", event, why);
        return;
    }
    if (!ball) return;
    // The target must change with the body, or CorrectBall would drag the ball back toward the
    // state before the kick.
    ballVelocity_ = kick.velocity;
    ball->SetVelocity(kick.velocity);
    ballPosition_ = kick.position;
    ball->SetPosition(kick.position);
    ball->AddForce(kick.shot * speed);
}
