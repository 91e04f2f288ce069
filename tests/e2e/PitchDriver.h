#pragma once

#include <string>

#include "ClientProcess.h"
#include "engine/Math.h"

namespace e2e {

// Plays one disc like a person, through the client's joystick and shoot key: looks at the pitch, then
// runs and kicks by the same tactics as the built-in bot, and backs off a moment after each kick. A
// driver that does not defend leaves the ball alone while it is deep in its own half.
class PitchDriver {
  public:
    // `disc` is the path of the driven disc; `goalX` the x of the goal it attacks (negative: the left one).
    PitchDriver(ClientProcess& client, std::string disc, float goalX, bool defends = true)
        : client_(client), disc_(std::move(disc)), goalX_(goalX), defends_(defends) {}

    // One look at the pitch and one steer, then `seconds` of game time; false once the disc or the ball
    // is gone (the match or the scene has ended).
    bool Step(double seconds = 0.04);
    // Lets go of the joystick.
    void Release();

  private:
    void Steer(engine::Vec2 direction, double seconds);

    ClientProcess& client_;
    std::string disc_;
    float goalX_;
    bool defends_;
    engine::Vec2 lastKick_;  // direction of the last kick
    int retreatSteps_ = 0;   // steps left backing off after it
};

}  // namespace e2e
