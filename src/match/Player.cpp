#include "match/Player.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "connection/Constants.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Joystick.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/MatchSync.h"
#include "match/RemoteFollow.h"

using engine::App;
using engine::Vec2;
using Drive = PitchRules::Drive;

namespace {
constexpr const char* kBallName = "top";
}

void Player::Start() {
    rb = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!rb) spdlog::error("disc \"{}\" has no physics body; it stays where it is", gameObject().name());
    syncPos = rb ? rb->position() : gameObject().position();
    syncVel = rb ? rb->velocity() : Vec2{};
    if (engine::Joystick* j = engine::Joystick::Find()) joystick = j->HandleTo(j);
    startPos = gameObject().position();
    pitch_ = PitchRules::Of(gameObject());
    canMove = pitch_ && pitch_->DiscsMoveAtOnce();
}

Drive Player::drive() const {
    return pitch_ ? pitch_->DriveOf(*this) : Drive::None;
}

void Player::ResetPosition() {
    if (!rb) return;
    rb->SetPosition(startPos);
    rb->SetVelocity({});
}

void Player::Update() {
    if (App::Get().input().GetKeyDown(engine::Key::Space) && drive() == Drive::Joystick)
        pitch_->SpaceShot(*this);
}

bool Player::KickBall(float speed) {
    auto* ballRb = ball ? ball->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (!ballRb) return false;
    ballRb->AddForce((ball->position() - gameObject().position()) * speed);
    return true;
}

void Player::FixedUpdate() {
    if (!rb) return;  // the first frame's steps come before Start
    switch (drive()) {
        case Drive::Joystick:
            MovePlayer();
            break;
        case Drive::Reports:
            GetPosition();
            break;
        case Drive::Predicted:
            FollowPrediction();
            break;
        case Drive::None:
            break;
    }
    Vec2 p = rb->position();
    Vec2 clamped = p.ClampedPerAxis(kBounds);
    if (auto area = pitch_ ? pitch_->KeptOutOf(*this) : std::nullopt) KeepOut(*area, clamped);
    if (!(clamped == p)) rb->SetPosition(clamped);
}

void Player::KeepOut(const KickoffArea& area, Vec2& position) {
    // Every copy of a disc is held out, not only the one its own device moves, so a report from inside
    // the area cannot put a disc on the ball on anyone's pitch. The step ahead is held out too: a disc
    // running at the area stops on its edge and slides along it instead of dipping in for a step.
    position = area.HoldOut(position);
    float dt = App::Get().fixedDeltaTime();
    Vec2 v = rb->velocity();
    Vec2 next = position + v * dt;
    if (dt > 0.0f && area.Blocks(next)) rb->SetVelocity((area.HoldOut(next) - position) / dt);
}
void Player::MovePlayer() {
    if (!canMove) return;
    // The stick's vector is used at most 1 long, whatever feeds it.
    Vec2 direction = joystick ? joystick->Direction().ClampedTo(1.0f) : Vec2{};
    rb->SetVelocity(direction * Constants::JOYSTICK_SPEED);
}

void Player::GetPosition() {
    float d = Constants::JOYSTICK_SPEED * App::Get().fixedDeltaTime();
    rb->SetVelocity(Vec2::MoveTowards(rb->velocity(), syncVel, d));
    rb->SetPosition(Vec2::MoveTowards(rb->position(), syncPos, d));
}

void Player::ReportArrived(float age) {
    syncAge = age;
    sinceReport_ = 0.0f;
    // The turn rate over the last few reports: the oldest of the ring against this one.
    turnRate_ =
        age > 0.0f ? remotefollow::TurnRate(turnVel_[turnNext_], syncVel, clock_ - turnAt_[turnNext_]) : 0.0f;
    turnVel_[turnNext_] = syncVel;
    turnAt_[turnNext_] = clock_;
    turnNext_ = (turnNext_ + 1) % kTurnReports;
}

void Player::FollowPrediction() {
    float dt = App::Get().fixedDeltaTime();
    // The target is where the disc is at the end of this step; the first step after a report ends when
    // the report is exactly its age old.
    auto target = remotefollow::TargetOf(syncPos, syncVel, syncAge, sinceReport_, turnRate_);
    // Advanced, a report on the pitch may point past its edge; the copy never follows it there, and
    // stands at the edge rather than pressing on.
    Vec2 edge = target.position.ClampedPerAxis(kBounds);
    if (edge.x != target.position.x) target.velocity.x = 0.0f;
    if (edge.y != target.position.y) target.velocity.y = 0.0f;
    target.position = edge;
    sinceReport_ = std::min(sinceReport_ + dt, remotefollow::kHorizon);
    clock_ += dt;
    auto step = remotefollow::Follow(rb->position(), target, dt, MatchSync::kDiscSpeedLimit);
    if (!(step.position == rb->position())) rb->SetPosition(step.position);
    rb->SetVelocity(step.velocity);
}

void Player::OnTriggerEnter(engine::GameObject& other) {
    // Discs that follow reports never record the ball: only this device's disc shoots.
    if (other.name() != kBallName || drive() != Drive::Joystick) return;
    ball = other.handle();
    pitch_->BallReached(*this);
}

void Player::OnTriggerExit(engine::GameObject& other) {
    if (other.name() == kBallName) ball.reset();
}

void Player::Register() {
    engine::templates::RegisterComponent(
        "Player", [](engine::GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<Player>();
        });
}
