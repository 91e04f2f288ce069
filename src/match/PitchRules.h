#pragma once

#include <optional>

#include "engine/Handle.h"
#include "match/KickoffArea.h"
#include "match/Side.h"

namespace engine {
class GameObject;
}

class Ball;
class Player;

// What the discs and the ball of a match scene ask of the scene's controller, which implements it:
// how each disc moves, and what a shot on the space key, a disc reaching the ball, a goal and a post
// hit mean in that scene. Bodies in a scene without a controller only keep to the pitch.
class PitchRules {
  public:
    // How a disc moves each physics step.
    enum class Drive {
        None,       // not at all (it is only kept inside the pitch)
        Joystick,   // this device's joystick drives it, and it may shoot and record the ball
        Reports,    // it follows what the server last reported for it
        Predicted,  // it follows where the server's last report says it is now (remote prediction)
    };

    virtual Drive DriveOf(const Player& disc) const = 0;
    // The joystick may move discs from their first frame (otherwise only once the match has started).
    virtual bool DiscsMoveAtOnce() const = 0;
    // The space key went down for a disc the joystick drives.
    virtual void SpaceShot(Player& disc) = 0;
    // A disc the joystick drives has just recorded the ball in its trigger area.
    virtual void BallReached(Player& disc) = 0;
    // The ball entered a goal, the first since its last reset; `scorer` is the side scoring there.
    virtual void BallInGoal(Ball& ball, Side scorer) = 0;
    // The ball hit a goal post.
    virtual void BallHitPost() = 0;
    // The ground `disc` must stay out of this step (a kick-off of the other side); none when it may go
    // anywhere on the pitch.
    virtual std::optional<KickoffArea> KeptOutOf(const Player& disc) const = 0;

    // The controller of the scene `object` lives in; none outside a match scene. The handle reads as
    // none once the controller is destroyed.
    static engine::Handle<PitchRules> Of(const engine::GameObject& object);

  protected:
    ~PitchRules() = default;
};
