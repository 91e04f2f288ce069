#pragma once

#include "engine/Math.h"

// How a disc of another client follows its reports when remote prediction is on: toward where the last
// report says the disc is now (its position advanced by its velocity over the report's age and the time
// since it arrived, along an arc when the reports show it turning), not where it was when it was sent.
// The copy moves at the reported velocity (turned on as well), so it meets the ball and the other discs
// as the disc itself does; a gap to the target is closed by small shifts of its position, and only a copy
// far off its target jumps onto it.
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
// A turn seen in the reports is carried on over the advance at this share of its rate, and by at most
// kLongestTurn radians: a thumb sweeping the stick round usually stops soon after.
inline constexpr float kTurnShare = 0.5f;
inline constexpr float kLongestTurn = 0.8f;
// Below this speed (units a second) a report's direction says nothing of a turn.
inline constexpr float kTurnSpeedFloor = 1.0f;

// How fast (radians a second, counter-clockwise) the reported velocity turned from `earlier` to `later`
// over `seconds`; 0 when either is too slow to have a direction.
float TurnRate(engine::Vec2 earlier, engine::Vec2 later, float seconds);

// Where the disc is `sinceArrival` seconds after its report arrived `age` seconds old, and how fast it
// goes there: at the reported velocity, and standing once the horizon is over. A disc that the reports
// show turning at `turnRate` (TurnRate) is advanced along an arc, its velocity turned on with it.
struct Target {
    engine::Vec2 position;
    engine::Vec2 velocity;
};
Target TargetOf(engine::Vec2 reportedPosition, engine::Vec2 reportedVelocity, float age, float sinceArrival,
                float turnRate = 0.0f);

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
