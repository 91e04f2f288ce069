#include "match/RemoteFollow.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace remotefollow {

float TurnRate(Vec2 earlier, Vec2 later, float seconds) {
    float floor2 = kTurnSpeedFloor * kTurnSpeedFloor;
    if (!(seconds > 0.0f) || earlier.x * earlier.x + earlier.y * earlier.y < floor2 ||
        later.x * later.x + later.y * later.y < floor2)
        return 0.0f;
    float cross = earlier.x * later.y - earlier.y * later.x;
    float dot = earlier.x * later.x + earlier.y * later.y;
    return std::atan2(cross, dot) / seconds;
}

Target TargetOf(Vec2 reportedPosition, Vec2 reportedVelocity, float age, float sinceArrival, float turnRate) {
    float ahead = std::clamp(age, 0.0f, kLongestAge) + std::clamp(sinceArrival, 0.0f, kHorizon);
    float turn = std::clamp(turnRate * kTurnShare * ahead, -kLongestTurn, kLongestTurn);
    Vec2 travelled = reportedVelocity * ahead;
    Vec2 velocity = reportedVelocity;
    if (std::fabs(turn) > 1e-4f) {
        // The integral of the velocity turning at a steady rate through `turn` over `ahead`.
        float s = std::sin(turn), c = std::cos(turn), k = ahead / turn;
        travelled = Vec2{s * reportedVelocity.x - (1.0f - c) * reportedVelocity.y,
                         (1.0f - c) * reportedVelocity.x + s * reportedVelocity.y} *
                    k;
        velocity = {c * reportedVelocity.x - s * reportedVelocity.y,
                    s * reportedVelocity.x + c * reportedVelocity.y};
    }
    return {reportedPosition + travelled, sinceArrival < kHorizon ? velocity : Vec2{}};
}

Step Follow(Vec2 position, const Target& target, float dt, float speedLimit) {
    Vec2 velocity = target.velocity.ClampedPerAxis({speedLimit, speedLimit});
    if ((target.position - position).Length() > kSnapDistance) return {target.position, velocity, true};
    // The gap left at the end of the step if the copy only moved at the target's pace; a share of it is
    // closed by a shift, so the copy settles on the moving target without a jump, and meets what it hits
    // at the disc's own speed.
    Vec2 gap = target.position - (position + velocity * dt);
    Vec2 shift = (gap * std::min(1.0f, kGain * dt)).ClampedTo(kCatchUpSpeed * dt);
    return {position + shift, velocity, false};
}

}  // namespace remotefollow
