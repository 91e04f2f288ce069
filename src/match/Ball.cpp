#include "match/Ball.h"

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/Game.h"
#include "match/Offline.h"

void Ball::Start() {
    startPos = gameObject().position();
    rb = gameObject().GetComponent<engine::Rigidbody2D>();
    sceneName = engine::App::Get().scenes().activeName();
}

void Ball::ResetPosition() {
    if (rb) {
        rb->SetVelocity({});
        rb->SetPosition(startPos);
    }
    goal = false;
}

void Ball::OnTriggerEnter(engine::GameObject& other) {
    if (goal) return;
    // Red attacks the right goal, blue the left one.
    Side side;
    if (other.name() == "LeftGoal")
        side = BLUE;
    else if (other.name() == "RightGoal")
        side = RED;
    else
        return;
    goal = true;
    if (sceneName == "Online") {
        if (local && Game::Instance) Game::Instance->Goal(side);
    } else if (sceneName == "Offline") {
        if (Offline::Instance) Offline::Instance->Goal(side);
    }
}

void Ball::OnCollisionEnter(engine::GameObject& other) {
    if (sceneName != "Offline") return;
    if ((other.name() == "PoleUp" || other.name() == "PoleDown") && Offline::Instance)
        Offline::Instance->PlayPoleSound();
}

void Ball::Register() {
    engine::templates::RegisterComponent(
        "Ball", [](engine::GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<Ball>();
        });
}
