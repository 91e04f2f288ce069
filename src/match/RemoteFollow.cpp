#include "match/RemoteFollow.h"

#include <algorithm>

using engine::Vec2;

namespace remotefollow {

Target TargetOf(Vec2 reportedPosition, Vec2 reportedVelocity, float age, float sinceArrival) {
    float ahead = std::clamp(age, 0.0f, kLongestAge) + std::clamp(sinceArrival, 0.0f, kHorizon);
    return {reportedPosition + reportedVelocity * ahead, sinceArrival < kHorizon ? reportedVelocity : Vec2{}};
}

Step Follow(Vec2 position, Vec2 target, Vec2 targetVelocity, float dt, float speedLimit) {
    auto held = [speedLimit](Vec2 v) {
        return Vec2{std::clamp(v.x, -speedLimit, speedLimit), std::clamp(v.y, -speedLimit, speedLimit)};
    };
    if ((target - position).Length() > kSnapDistance) return {held(targetVelocity), true};
    // The gap left at the end of the step if the copy moved at the target's own velocity; a share of it
    // is closed in the step, so the copy settles on the moving target without a jump.
    Vec2 gap = target - (position + targetVelocity * dt);
    Vec2 catchUp = (gap * kGain).ClampedTo(kCatchUpSpeed);
    return {held(targetVelocity + catchUp), false};
}

}  // namespace remotefollow
