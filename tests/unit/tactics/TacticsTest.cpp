#include "Tactics.h"

#include <gtest/gtest.h>

#include <cmath>

using app::ChooseMove;
using engine::Vec2;

namespace {
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
}  // namespace

TEST(Tactics, KicksOnlyWhenTheBallIsInReachAndLinedUp) {
    struct Case {
        const char* what;
        Vec2 disc, ball;
        float goalX;
        bool shoot;
        Vec2 steerAlong;  // the steer must point this way (within 45 degrees)
    } cases[] = {
        {"behind the ball on the line to the right goal", {2.35f, 0}, {3, 0}, 11.8f, true, {1, 0}},
        {"the same for the left goal", {-2.35f, 0}, {-3, 0}, -11.8f, true, {-1, 0}},
        {"lined up but far: runs to the ball", {-2, 0}, {3, 0}, 11.8f, false, {1, 0}},
        {"close, on the goal side: goes back round it", {3.6f, 0.1f}, {3, 0}, 11.8f, false, {-1, 0}},
        {"level with the ball near the corner flag: a shot along x would miss the posts",
         {7.35f, 5},
         {8, 5},
         11.8f,
         false,
         {0, 1}},
        {"ball against the bottom wall: pushed along it", {-0.6f, -6.47f}, {0, -6.68f}, 11.8f, true, {1, 0}},
        {"ball stuck in a corner: shot into it to come back off both walls",
         {-10.5f, -6.2f},
         {-10.97f, -6.65f},
         11.8f,
         true,
         {-0.7071f, -0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::TacticalMove m = ChooseMove(c.disc, c.ball, c.goalX);
        EXPECT_EQ(m.shoot, c.shoot);
        EXPECT_NEAR(m.steer.Length(), 1.0f, 1e-4f);
        // For unit vectors the dot product is the cosine of the angle between them, and cos 45° is
        // about 0.707. The length check above is what allows reading it this way.
        EXPECT_GT(Dot(m.steer, c.steerAlong), 0.7f) << m.steer.x << ", " << m.steer.y;
    }
}

// Wherever the disc stands around the ball, it moves or kicks: no spot where the steering cancels out
// and leaves it standing forever.
TEST(Tactics, NeverStandsStillAroundTheBall) {
    for (Vec2 ball : {Vec2{0, 0}, Vec2{9, 4}, Vec2{-10.9f, 6.6f}, Vec2{10.9f, 0.3f}, Vec2{0, 6.68f}})
        for (float dx = -2.0f; dx <= 2.0f; dx += 0.05f)
            for (float dy = -2.0f; dy <= 2.0f; dy += 0.05f) {
                Vec2 disc{ball.x + dx, ball.y + dy};
                // For example, dx = 0.3 and dy = 0.4 is 0.5 from the ball and skipped. With the
                // ball at (9, 4), dx = 1.8 puts the disc at x = 10.8, beyond 10.77, and is skipped
                // too.
                if (std::hypot(dx, dy) < 0.65f || std::fabs(disc.x) > 10.77f || std::fabs(disc.y) > 6.47f)
                    continue;  // inside the ball, or where a disc cannot stand
                app::TacticalMove m = ChooseMove(disc, ball, 11.8f);
                // Half a unit of steer already counts as moving. ASSERT ends the sweep at the
                // first bad spot, where EXPECT could print thousands.
                ASSERT_TRUE(m.shoot || m.steer.Length() > 0.5f)
                    << "stands at (" << disc.x << ", " << disc.y << ") by the ball at (" << ball.x << ", "
                    << ball.y << ")";
            }
}

// An aim error turns the kick's line about the ball: the disc lines up on the turned line and kicks
// along it, so the ball goes that much off.
TEST(Tactics, AnAimErrorTurnsTheLineTheDiscLinesUpOn) {
    const Vec2 ball{3, 0};
    const float error = 0.3f;
    const Vec2 turned{std::cos(error), std::sin(error)};
    // Behind the ball on the straight line: not lined up any more, it steers round to the turned line.
    app::TacticalMove straight = ChooseMove({2.35f, 0}, ball, 11.8f, error);
    EXPECT_FALSE(straight.shoot);
    // Behind it on the turned line: it kicks, along that line.
    app::TacticalMove off = ChooseMove(ball - turned * 0.65f, ball, 11.8f, error);
    EXPECT_TRUE(off.shoot);
    EXPECT_GT(Dot(off.steer, turned), 0.99f);
    EXPECT_TRUE(off.atGoal);
    EXPECT_NEAR(off.goalDistance, 8.8f, 1e-4f);
}
