#include "match/RemoteFollow.h"

#include <algorithm>

using engine::Vec2;

namespace remotefollow {

Target TargetOf(Vec2 reportedPosition, Vec2 reportedVelocity, float age, float sinceArrival) {
    float ahead = std::clamp(age, 0.0f, kLongestAge) + std::clamp(sinceArrival, 0.0f, kHorizon);
    return {reportedPosition + reportedVelocity * ahead, sinceArrival < kHorizon ? reportedVelocity : Vec2{}};
}

Step Follow(Vec2 position, const Target& target, float dt, float speedLimit) {
    Vec2 velocity{std::clamp(target.velocity.x, -speedLimit, speedLimit),
                  std::clamp(target.velocity.y, -speedLimit, speedLimit)};
    if ((target.position - position).Length() > kSnapDistance) return {target.position, velocity, true};
    // The gap left at the end of the step if the copy only moved at the target's pace; a share of it is
    // closed by a shift, so the copy settles on the moving target without a jump, and meets what it hits
    // at the disc's own speed.
    Vec2 gap = target.position - (position + velocity * dt);
    Vec2 shift = (gap * std::min(1.0f, kGain * dt)).ClampedTo(kCatchUpSpeed * dt);
    return {position + shift, velocity, false};
}

}  // namespace remotefollow
