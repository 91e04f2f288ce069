#include "match/Player.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "connection/Constants.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Joystick.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/Game.h"
#include "match/Offline.h"

using engine::App;
using engine::Vec2;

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
    sceneName = App::Get().scenes().activeName();
    canMove = sceneName == "Offline";
}

void Player::ResetPosition() {
    if (!rb) return;
    rb->SetPosition(startPos);
    rb->SetVelocity({});
}

void Player::Update() {
    if (!App::Get().input().GetKeyDown(engine::Key::Space)) return;
    if (sceneName == "Online") {
        if (isLocal && Game::Instance) Game::Instance->ShootBtn();
    } else if (sceneName == "Offline") {
        ShootWithSpace();
    }
}

void Player::ShootWithSpace() {
    if (!ball) return;
    auto* ballRb = ball->GetComponent<engine::Rigidbody2D>();
    if (!ballRb) return;
    ballRb->AddForce((ball->position() - gameObject().position()) * Constants::SHOOT_SPEED);
    if (Offline::Instance) Offline::Instance->ShootSound();
}

void Player::FixedUpdate() {
    if (!rb) return;  // the first frame's steps come before Start
    if (sceneName == "Online") {
        if (isLocal)
            MovePlayer();
        else
            GetPosition();
    } else if (sceneName == "Offline") {
        MovePlayer();
    }
    Vec2 p = rb->position();
    Vec2 clamped{std::clamp(p.x, -kBoundX, kBoundX), std::clamp(p.y, -kBoundY, kBoundY)};
    if (!(clamped == p)) rb->SetPosition(clamped);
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

void Player::OnTriggerEnter(engine::GameObject& other) {
    if (other.name() != kBallName) return;
    if (sceneName == "Online") {
        if (!isLocal) return;
        ball = other.handle();
        if (Game::Instance && !Game::Instance->goal && Game::Instance->status == Game::Status::PLAYING)
            Game::Instance->DisableLeftRightStart();
    } else if (sceneName == "Offline") {
        ball = other.handle();
    }
}

void Player::OnTriggerExit(engine::GameObject& other) {
    if (other.name() != kBallName) return;
    if ((sceneName == "Online" && isLocal) || sceneName == "Offline") ball.reset();
}

void Player::Register() {
    engine::templates::RegisterComponent(
        "Player", [](engine::GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<Player>();
        });
}
