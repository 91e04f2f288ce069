#pragma once

#include "engine/Component.h"

// The online match controller, a behaviour of the match camera in the scene "Online". The online match
// fills this class in; what is declared here is what the disc and ball bodies use of it. Until it
// exists no Game is ever live and `Instance` stays none, so the bodies report nothing online.
class Game : public engine::Component {
  public:
    // Match state; the training controller uses the same values.
    enum class Status { NONE = 0, PLAYING = 1, GOAL = 2, FINISH = 3, GOLDGOAL = 4, WIN = 5, LOSE = 6 };

    inline static Game* Instance = nullptr;  // the live controller

    Status status = Status::NONE;
    bool goal = false;  // a goal is being celebrated

    // The shoot button (also the space key of the local disc).
    virtual void ShootBtn() = 0;
    // The local disc touched the ball: asks to hide the kick-off markers if one is shown.
    virtual void DisableLeftRightStart() = 0;
    // The ball of the room owner entered a goal (side 0: "RightGoal", side 1: "LeftGoal").
    virtual void Goal(int side) = 0;
};
