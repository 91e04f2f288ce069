#include "PitchDriver.h"

#include <cmath>

#include "Tactics.h"

namespace e2e {

using Json = ClientProcess::Json;

namespace {
constexpr double kRetreatSeconds = 0.32;  // backing off after a kick
constexpr float kOwnHalfMargin = 1.0f;    // how deep in its own half the ball is left to others

bool Position(ClientProcess& c, const std::string& path, engine::Vec2& out) {
    Json a = c.Send(Json{{"cmd", "get"}, {"path", path}});
    if (!a.value("ok", false) || !a.contains("position")) return false;
    out = {a["position"][0].get<float>(), a["position"][1].get<float>()};
    return true;
}
}  // namespace

void PitchDriver::Steer(engine::Vec2 direction, double seconds) {
    client_.Send(Json{{"cmd", "joystick"}, {"x", direction.x}, {"y", direction.y}});
    client_.Send(Json{{"cmd", "wait"}, {"seconds", seconds}});
}

bool PitchDriver::Step(double seconds) {
    engine::Vec2 disc, ball;
    if (!Position(client_, disc_, disc) || !Position(client_, "//top", ball)) return false;
    if (retreatSteps_ > 0) {
        // Just kicked: back off along the kick's line, so a ball coming back off a wall runs after the
        // disc instead of being pinned against the wall by it.
        --retreatSteps_;
        Steer(-lastKick_, seconds);
        return true;
    }
    if (!defends_ && ball.x * goalX_ < -kOwnHalfMargin) {
        // A forward: while the ball is deep in its own half it waits just inside it, level with the ball.
        engine::Vec2 wait{goalX_ > 0 ? -1.0f : 1.0f, ball.y * 0.5f};
        engine::Vec2 to = wait - disc;
        Steer(to.Length() > 0.2f ? to / to.Length() : engine::Vec2{}, seconds);
        return true;
    }
    app::TacticalMove move = app::ChooseMove(disc, ball, goalX_);
    if (move.shoot) {
        client_.Send(Json{{"cmd", "key"}, {"key", "space"}});  // the shoot key
        lastKick_ = move.steer;
        retreatSteps_ = static_cast<int>(std::ceil(kRetreatSeconds / seconds));
    }
    Steer(move.steer, seconds);
    return true;
}

void PitchDriver::Release() {
    client_.Send(Json{{"cmd", "joystick"}, {"x", 0}, {"y", 0}});
}

}  // namespace e2e
