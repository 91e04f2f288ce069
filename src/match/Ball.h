#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "match/PitchRules.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

// The ball ("top"). It reports the first goal trigger it enters after a reset, and every hit of a post,
// to the scene's controller (PitchRules), which decides what they mean: online only the room owner's
// client, where `local` is set, reports goals, and only training sounds the posts.
class Ball : public engine::Component {
  public:
    bool local = false;     // this client decides goals
    engine::Vec2 startPos;  // the kick-off spot: where the ball was on its first frame
    engine::Rigidbody2D* rb = nullptr;
    bool goal = false;  // a goal trigger was entered since the last reset

    // Still, on the kick-off spot, ready to report the next goal.
    void ResetPosition();

    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnCollisionEnter(engine::GameObject& other) override;

    static void Register();

  private:
    engine::Handle<PitchRules> pitch_;  // the scene's controller, found on the first frame
};
