/*
 * Passes what the ball touches on to the scene's PitchRules, with `goal` as a latch that lets one
 * goal trigger through between two calls of ResetPosition.
 */
#include "match/Ball.h"

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"

void Ball::Start() {
    startPos = gameObject().position();
    rb = gameObject().GetComponent<engine::Rigidbody2D>();
    pitch_ = PitchRules::Of(gameObject());
}

void Ball::ResetPosition() {
    // Before Start has run there is no body, and only the latch is cleared.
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
    // Set before the call, so that a ResetPosition made inside BallInGoal is not undone
    // afterwards.
    goal = true;
    if (pitch_) pitch_->BallInGoal(*this, side);
}

void Ball::OnCollisionEnter(engine::GameObject& other) {
    if ((other.name() == "PoleUp" || other.name() == "PoleDown") && pitch_) pitch_->BallHitPost();
}

void Ball::Register() {
    engine::templates::RegisterComponent(
        "Ball", [](engine::GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<Ball>();
        });
}
