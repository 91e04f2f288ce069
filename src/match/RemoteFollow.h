#pragma once

#include "engine/Math.h"

// How a disc of another client follows its reports when remote prediction is on: toward where the last
// report says the disc is now (its position advanced by its velocity over the report's age and the time
// since it arrived), not where it was when it was sent. The copy moves at the reported velocity, so it
// meets the ball and the other discs as the disc itself does; a gap to the target is closed by small
// shifts of its position, and only a copy far off its target jumps onto it.
namespace remotefollow {

// A report is advanced past its arrival for at most this, seconds: when reports stop coming, the copy
// stops a short way on instead of running off.
inline constexpr float kHorizon = 0.1f;
// A report's age counts for at most this, seconds.
inline constexpr float kLongestAge = 0.5f;
// Share of the gap to the target closed per second.
inline constexpr float kGain = 20.0f;
// Speed at which a gap is closed at most, on top of the disc's own, units a second.
inline constexpr float kCatchUpSpeed = 12.0f;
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
// `target`: where to put the copy before the step and the velocity to give it, held within
// ±`speedLimit` per axis. `snapped` when it was put on the target.
struct Step {
    engine::Vec2 position;
    engine::Vec2 velocity;
    bool snapped = false;
};
Step Follow(engine::Vec2 position, const Target& target, float dt, float speedLimit);

}  // namespace remotefollow
