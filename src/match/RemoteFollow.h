#pragma once

#include "engine/Math.h"

// How a disc of another client follows its reports when remote prediction is on: toward where the last
// report says the disc is now (its position advanced by its velocity over the report's age and the time
// since it arrived), not where it was when it was sent. The copy's velocity is set, never its position,
// so it meets the ball and the other discs as a moving body; only a copy far off its target jumps.
namespace remotefollow {

// A report is advanced past its arrival for at most this, seconds: when reports stop coming, the copy
// stops a short way on instead of running off.
inline constexpr float kHorizon = 0.1f;
// A report's age counts for at most this, seconds.
inline constexpr float kLongestAge = 0.5f;
// Share of the gap to the target closed per second.
inline constexpr float kGain = 10.0f;
// Speed at most added to the reported velocity to close a gap, units a second.
inline constexpr float kCatchUpSpeed = 8.0f;
// A copy farther than this from its target (world units) is put on it.
inline constexpr float kSnapDistance = 3.0f;

// Where the disc is `sinceArrival` seconds after its report arrived `age` seconds old, and how fast it
// goes there: at the reported velocity, and standing once the horizon is over.
struct Target {
    engine::Vec2 position;
    engine::Vec2 velocity;
};
Target TargetOf(engine::Vec2 reportedPosition, engine::Vec2 reportedVelocity, float age, float sinceArrival);

// One physics step of `dt` seconds for a copy at `position` whose target at the end of the step is
// `target`, moving at `targetVelocity`: the velocity to give it, held within ±`speedLimit` per axis,
// and whether it must first be put on the target.
struct Step {
    engine::Vec2 velocity;
    bool snap = false;
};
Step Follow(engine::Vec2 position, engine::Vec2 target, engine::Vec2 targetVelocity, float dt,
            float speedLimit);

}  // namespace remotefollow
