#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

// Keeps the off-screen arrow (a child of the ball) just outside the ball on the ball's up direction,
// pointing the same way, so it turns with the ball when a match controller turns the ball. It is placed
// when shown and after every frame's updates. The arrow picture points along +x.
class BallArrow : public engine::Component {
  public:
    float distance = 0.6f;  // from the ball's centre to the arrow's centre, world units

    void OnEnable() override;

    static void Register();

  private:
    void Place();
    engine::Routine FollowBall();
    bool following_ = false;
};
