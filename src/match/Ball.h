#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

// The ball ("top"). It reports the first goal trigger it enters after a reset to the scene's
// controller (online only on the room owner's client, where `local` is set) and, in training, sounds
// the post when it hits one.
class Ball : public engine::Component {
  public:
    bool local = false;     // this client decides goals
    engine::Vec2 startPos;  // the kick-off spot: where the ball was on its first frame
    engine::Rigidbody2D* rb = nullptr;
    bool goal = false;      // a goal trigger was entered since the last reset
    std::string sceneName;  // the active scene on the first frame

    // Still, on the kick-off spot, ready to report the next goal.
    void ResetPosition();

    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnCollisionEnter(engine::GameObject& other) override;

    static void Register();
};
