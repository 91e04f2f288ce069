#pragma once

#include "engine/Math.h"

namespace app {

// What a disc does next: where it runs and whether it kicks.
struct TacticalMove {
    engine::Vec2 steer;      // joystick direction, length 1 (or 0 when standing)
    bool shoot = false;      // kick now: the ball is in reach and lined up
    bool atGoal = false;     // the kick's line is the one at the goal (not a clearance)
    float goalAngle = 0.0f;  // radians between the goal's axis (the x axis) and the line from the ball to it
    float goalDistance = 0.0f;  // from the ball to the middle of the goal, world units
};

// Plays one disc that attacks the goal at x = `goalX` (negative: the left goal): picks the way to kick
// the ball (at the goal, else toward the middle or along a wall when the ball lies where no disc can get
// behind it, or into a corner it is stuck in, to bring it back off both walls), runs to the spot just
// behind the ball on that line, goes round the ball when it is on the wrong side, and kicks once the
// ball is in reach and lined up (for a shot at goal, inside the posts). The same world units as the
// pitch: walls at x = ±11.2 and y = ±6.9, disc radius 0.43, ball radius 0.22. `aimError` (radians) turns
// the chosen line about the ball, so the disc lines up and kicks that much off it.
TacticalMove ChooseMove(engine::Vec2 disc, engine::Vec2 ball, float goalX, float aimError = 0.0f);

}  // namespace app
