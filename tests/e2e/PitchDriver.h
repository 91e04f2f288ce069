#pragma once

#include <string>

#include "ClientProcess.h"

namespace e2e {

// Plays one disc like a person with the joystick and the shoot key: picks the way to kick the ball (at
// the goal it attacks, else toward the middle or along a wall when the ball lies where no disc can get
// behind it), runs to the spot just behind the ball on that line, goes round the ball when it is on the
// wrong side, shoots once the ball is in reach and lined up, and backs off a moment after each shot.
// A driver that does not defend leaves the ball alone while it is deep in its own half.
class PitchDriver {
  public:
    // `disc` is the path of the driven disc; `goalX` the x of the goal it attacks (negative: the left one).
    PitchDriver(ClientProcess& client, std::string disc, double goalX, bool defends = true)
        : client_(client), disc_(std::move(disc)), goalX_(goalX), defends_(defends) {}

    // One look at the pitch and one steer, then `seconds` of game time; false once the disc or the ball
    // is gone (the match or the scene has ended).
    bool Step(double seconds = 0.04);
    // Lets go of the joystick.
    void Release();

  private:
    ClientProcess& client_;
    std::string disc_;
    double goalX_;
    bool defends_;
    double lastShot_[2] = {0, 0};  // direction of the last shot
    int retreatSteps_ = 0;         // steps left backing off after it
};

}  // namespace e2e
