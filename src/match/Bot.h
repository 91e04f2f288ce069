#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

// The training goalkeeper in front of the right goal. While training is on it slides along the line
// x = 10.63 within y -0.25..0.25, following the ball once the ball is deep in its half, and shoots the
// ball away (a full shot from its centre through the ball's) whenever the ball enters its trigger area.
class Bot : public engine::Component {
  public:
    static constexpr float kLineX = 10.63f;
    static constexpr float kSwayY = 0.25f;
    static constexpr float kWatchX = 7.0f;  // the bot follows the ball beyond this x

    engine::Handle<engine::Rigidbody2D> ball;    // the ball's body (the object "top" unless set)
    engine::Handle<engine::GameObject> colBall;  // the ball during the trigger handling only
    engine::Rigidbody2D* rb = nullptr;           // own body, taken on the first frame

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

    static void Register();
};
