#include "Tactics.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vec2;

namespace {
// Where a disc can line up behind the ball (its centre stops 0.43 inside the walls; a little more still
// pushes along a wall), where the ball's centre can go (the walls' inner faces less its radius), how far
// behind the ball the disc lines up, the room a kick needs in front of the ball, and the reach of a
// kick (disc and ball touching is 0.65 apart; the disc's trigger reaches 0.87).
constexpr float kReachX = 11.0f, kReachY = 6.7f, kBallX = 10.98f, kBallY = 6.68f;
constexpr float kBehind = 0.72f, kRoom = 0.4f, kKickReach = 0.86f, kRoundDistance = 1.4f;
constexpr float kHalfGoal = 1.2f;  // half the goal mouth a shot should aim into (posts at ±1.6)
constexpr float kDiagonal = 0.70710678f;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 Unit(Vec2 v) {
    float l = v.Length();
    return l > 0.0f ? v / l : Vec2{};
}
Vec2 Turned(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

TacticalMove ChooseMove(Vec2 disc, Vec2 ball, float goalX, float aimError) {
    Vec2 toGoalLine{goalX - ball.x, -ball.y};
    float goalDistance = toGoalLine.Length();
    Vec2 toGoal = goalDistance > 0.0f ? toGoalLine / goalDistance : Vec2{goalX >= 0 ? 1.0f : -1.0f, 0.0f};
    Vec2 toMiddle = ball.Length() > 0.0f ? Unit(-ball) : toGoal;
    const Vec2 candidates[] = {toGoal, toMiddle, {1, 0}, {0, 1}, {0, -1}, {-1, 0}};
    // With no way that is both reachable and free, the ball is stuck in a corner.
    Vec2 dir{ball.x >= 0 ? kDiagonal : -kDiagonal, ball.y >= 0 ? kDiagonal : -kDiagonal};
    float best = -2.0f;
    for (const Vec2& d : candidates) {
        Vec2 spot = ball - d * kBehind;
        Vec2 after = ball + d * kRoom;
        bool reachable = std::fabs(spot.x) <= kReachX && std::fabs(spot.y) <= kReachY;
        bool free = &d == &candidates[0] || (std::fabs(after.x) <= kBallX && std::fabs(after.y) <= kBallY);
        float gain = Dot(d, toGoal);
        if (reachable && free && gain > best) best = gain, dir = d;
    }
    bool atGoal = dir == toGoal;
    if (aimError != 0.0f) dir = Turned(dir, aimError);
    // At the goal the shot must stay inside the posts; other kicks only have to go the right way.
    float tolerance =
        atGoal ? std::max(0.9f, std::cos(std::atan(kHalfGoal / std::max(goalDistance, 0.1f)))) : 0.8f;

    Vec2 toBall = ball - disc;
    float ballDistance = toBall.Length();
    float cosine = ballDistance > 0.0f ? Dot(toBall, dir) / ballDistance : 0.0f;
    TacticalMove move;
    move.atGoal = atGoal;
    move.goalDistance = goalDistance;
    move.goalAngle = std::atan2(std::fabs(ball.y), std::fabs(goalX - ball.x));
    Vec2 steer = ball - dir * kBehind - disc;
    if (cosine > tolerance && ballDistance < kKickReach) {
        move.shoot = true;
        steer = toBall;
    } else if (cosine <= 0.0f && ballDistance < kRoundDistance) {
        // Round the ball, away from its line. Along the line the spot stays at least kBehind away, so
        // the two never cancel out.
        float side = -toBall.x * dir.y + toBall.y * dir.x >= 0.0f ? 1.0f : -1.0f;
        steer += Vec2{-dir.y * side, dir.x * side};
    }
    move.steer = steer.Length() > 0.05f ? Unit(steer) : Vec2{};
    return move;
}

}  // namespace app
