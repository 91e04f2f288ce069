#include "match/BallArrow.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Template.h"

void BallArrow::OnEnable() {
    Place();
    if (!following_) {
        following_ = true;
        StartRoutine(FollowBall());
    }
}

engine::Routine BallArrow::FollowBall() {
    // Routines run after every Update, so this sees the turn a controller gave the ball this frame.
    for (;;) {
        co_await engine::NextFrame();
        if (gameObject().activeInHierarchy()) Place();
    }
}

void BallArrow::Place() {
    engine::GameObject* ball = gameObject().parent();
    if (!ball) return;
    float rad = ball->localRotation * 3.14159265f / 180.0f;
    // Children take their parent's rotation only for drawing: the offset is turned here.
    gameObject().localPosition = {-std::sin(rad) * distance, std::cos(rad) * distance};
    gameObject().localRotation = 90.0f;
}

void BallArrow::Register() {
    engine::templates::RegisterComponent(
        "BallArrow",
        [](engine::GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& a = o.AddComponent<BallArrow>();
            if (props.contains("distance")) {
                if (!props["distance"].is_number()) {
                    error = "\"distance\" must be a number of world units";
                    return nullptr;
                }
                a.distance = props["distance"].get<float>();
            }
            return &a;
        });
    engine::templates::DeclareProperties("BallArrow", {"distance"});
}
