/*
 * Slides the goalkeeper in fixed physics steps and kicks the ball away on contact, both only while
 * the Offline controller's status is PLAYING.
 */
#include "match/Bot.h"

#include <algorithm>

#include "connection/Constants.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/Offline.h"

using engine::Vec2;

namespace {
bool Playing() {
    // A true result also means that Instance is set, which OnTriggerEnter relies on when it plays
    // the shot sound.
    return Offline::Instance && Offline::Instance->status == Offline::Status::PLAYING;
}
}  // namespace

void Bot::Start() {
    rb = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!ball)
        if (engine::GameObject* top = engine::App::Get().scenes().Find("top"))
            if (auto* body = top->GetComponent<engine::Rigidbody2D>()) ball = top->HandleOf(body);
}

void Bot::FixedUpdate() {
    if (!rb || !Playing()) return;
    // With the ball at x = 7 or less, or with no ball found, the bot returns to the middle of its
    // line.
    float targetY = 0.0f;
    if (ball && ball->position().x > kWatchX) targetY = ball->position().y;
    float step = Constants::JOYSTICK_SPEED * engine::App::Get().fixedDeltaTime();
    Vec2 p = Vec2::MoveTowards(rb->position(), {kLineX, targetY}, step);
    // The position is clamped, not the target: a ball at y = 2 draws the bot up to 0.25 and no
    // further. Fixing x undoes any push off the line.
    rb->SetPosition({kLineX, std::clamp(p.y, -kSwayY, kSwayY)});
}

void Bot::OnTriggerEnter(engine::GameObject& other) {
    if (Playing() && other.name() == "top") {
        colBall = other.handle();
        if (ball) ball->AddForce((colBall->position() - gameObject().position()) * Constants::SHOOT_SPEED);
        Offline::Instance->ShootSound();
    }
    colBall.reset();
}

void Bot::OnTriggerExit(engine::GameObject&) {
    colBall.reset();
}

void Bot::Register() {
    engine::templates::RegisterComponent(
        "Bot", [](engine::GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<Bot>();
        });
    engine::templates::DeclareElements("Bot", {"top:rigidbody"}, engine::templates::InScene());
}
