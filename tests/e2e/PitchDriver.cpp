#include "PitchDriver.h"

#include <algorithm>
#include <cmath>

namespace e2e {

using Json = ClientProcess::Json;

namespace {
struct Vec {
    double x = 0, y = 0;
};

bool Position(ClientProcess& c, const std::string& path, Vec& out) {
    Json a = c.Send(Json{{"cmd", "get"}, {"path", path}});
    if (!a.value("ok", false) || !a.contains("position")) return false;
    out = {a["position"][0].get<double>(), a["position"][1].get<double>()};
    return true;
}

// Where a disc can line up behind the ball (its centre stops 0.43 inside the walls; a little more still
// pushes along a wall), where the ball's centre can go (the walls' inner faces less its radius), how far
// behind the ball the disc lines up, and the room a kick needs in front of the ball.
constexpr double kReachX = 11.0, kReachY = 6.7, kBallX = 10.98, kBallY = 6.68, kBehind = 0.72, kRoom = 0.4;
constexpr double kDiagonal = 0.70710678, kRetreatSeconds = 0.32, kOwnHalfMargin = 1.0, kWaitBack = 1.0;
}  // namespace

bool PitchDriver::Step(double seconds) {
    Vec disc, ball;
    if (!Position(client_, disc_, disc) || !Position(client_, "//top", ball)) return false;
    if (retreatSteps_ > 0) {
        // Just shot: back off along the shot's line, so a ball coming back off a wall runs after the
        // disc instead of being pinned against the wall by it.
        --retreatSteps_;
        client_.Send(Json{{"cmd", "joystick"}, {"x", -lastShot_[0]}, {"y", -lastShot_[1]}});
        client_.Send(Json{{"cmd", "wait"}, {"seconds", seconds}});
        return true;
    }
    if (!defends_ && ball.x * goalX_ < -kOwnHalfMargin) {
        // A forward: while the ball is deep in its own half it waits on the halfway line, level with it.
        double wx = (goalX_ > 0 ? 1 : -1) * -kWaitBack - disc.x, wy = ball.y * 0.5 - disc.y;
        double wl = std::hypot(wx, wy);
        client_.Send(
            Json{{"cmd", "joystick"}, {"x", wl > 0.2 ? wx / wl : 0.0}, {"y", wl > 0.2 ? wy / wl : 0.0}});
        client_.Send(Json{{"cmd", "wait"}, {"seconds", seconds}});
        return true;
    }
    double gx = goalX_ - ball.x, gy = -ball.y, gl = std::hypot(gx, gy);
    Vec toGoal{gx / gl, gy / gl};
    double cl = std::hypot(ball.x, ball.y);
    const Vec candidates[] = {
        toGoal, cl > 0 ? Vec{-ball.x / cl, -ball.y / cl} : toGoal, {1, 0}, {0, 1}, {0, -1}, {-1, 0}};
    // Stuck in a corner, the ball can only be shot into it and comes back off both walls.
    Vec dir{ball.x >= 0 ? kDiagonal : -kDiagonal, ball.y >= 0 ? kDiagonal : -kDiagonal};
    double best = -2;
    for (const Vec& d : candidates) {
        Vec spot{ball.x - d.x * kBehind, ball.y - d.y * kBehind};
        Vec after{ball.x + d.x * kRoom, ball.y + d.y * kRoom};
        bool reachable = std::fabs(spot.x) <= kReachX && std::fabs(spot.y) <= kReachY;
        bool free = &d == &candidates[0] || (std::fabs(after.x) <= kBallX && std::fabs(after.y) <= kBallY);
        double gain = d.x * toGoal.x + d.y * toGoal.y;
        if (reachable && free && gain > best) best = gain, dir = d;
    }
    bool atGoal = dir.x == toGoal.x && dir.y == toGoal.y;
    // At the goal the shot must stay inside the posts; other kicks only have to go the right way.
    double tolerance = atGoal ? std::max(0.9, std::cos(std::atan(1.2 / gl))) : 0.8;
    double bx = ball.x - disc.x, by = ball.y - disc.y, bl = std::hypot(bx, by);
    double cosine = bl > 0 ? (bx * dir.x + by * dir.y) / bl : 0;
    double sx = ball.x - dir.x * kBehind - disc.x, sy = ball.y - dir.y * kBehind - disc.y;
    if (cosine > tolerance && bl < 0.86) {
        client_.Send(Json{{"cmd", "key"}, {"key", "space"}});
        sx = bx, sy = by;
        lastShot_[0] = bx / bl, lastShot_[1] = by / bl;
        retreatSteps_ = static_cast<int>(std::ceil(kRetreatSeconds / seconds));
    } else if (cosine <= 0 && bl < 1.4) {
        // Round the ball, away from its line. Along the line the spot stays at least kBehind away, so
        // the two never cancel out.
        double side = -bx * dir.y + by * dir.x >= 0 ? 1 : -1;
        sx -= dir.y * side, sy += dir.x * side;
    }
    double sl = std::hypot(sx, sy);
    client_.Send(
        Json{{"cmd", "joystick"}, {"x", sl > 0.05 ? sx / sl : 0.0}, {"y", sl > 0.05 ? sy / sl : 0.0}});
    client_.Send(Json{{"cmd", "wait"}, {"seconds", seconds}});
    return true;
}

void PitchDriver::Release() {
    client_.Send(Json{{"cmd", "joystick"}, {"x", 0}, {"y", 0}});
}

}  // namespace e2e
