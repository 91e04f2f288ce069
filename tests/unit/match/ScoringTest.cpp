// A whole attack through physics: the disc is steered with the joystick alone, dribbles the ball to a
// spot off the goal's side, lines up a shot that clears the bot and the posts, and shoots with the
// canvas button, until the training reports a goal.
#include <cmath>
#include <optional>

#include "TrainingFixture.h"
#include "engine/ui/Button.h"

using engine::Vec2;

namespace {
Vec2 Unit(Vec2 v) {
    float l = v.Length();
    return l > 0.0f ? v / l : Vec2{};
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = std::clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return (a + ab * t - p).Length();
}
// A point in the right goal that the ball at `b` can be shot at without meeting the bot's reach
// (its area 0.65 plus the ball 0.22, wherever it sways) or a post (0.12 plus 0.22).
std::optional<Vec2> ClearShot(Vec2 b) {
    if (b.x < 5.5f || b.x > 10.0f) return std::nullopt;
    for (float y : {0.7f, 0.9f, 0.5f, -0.7f, -0.9f, -0.5f}) {
        Vec2 aim{11.8f, y};
        bool clear = DistanceToSegment({Bot::kLineX, 0.25f}, b, aim) > 1.0f &&
                     DistanceToSegment({Bot::kLineX, -0.25f}, b, aim) > 1.0f &&
                     DistanceToSegment({11.2f, 1.6f}, b, aim) > 0.42f &&
                     DistanceToSegment({11.2f, -1.6f}, b, aim) > 0.42f;
        if (clear) return aim;
    }
    return std::nullopt;
}
}  // namespace

TEST_F(TrainingTest, DrivingTheDiscIntoTheBallScoresAGoal) {
    auto& shoot = *Find("ShootBtn").GetComponent<engine::Button>();
    int frames = 0, shots = 0;
    while (offline().redGoal == 0 && frames < 90 * 50) {
        Vec2 b = ballObject().position(), p = Find("Player").position();
        std::optional<Vec2> aim = ClearShot(b);
        // Without a clear shot, dribble toward a spot beside the goal, on the ball's side.
        Vec2 target = aim ? *aim : Vec2{7.5f, b.y >= 0.0f ? 3.0f : -3.0f};
        Vec2 toTarget = Unit(target - b);
        Vec2 behind = b - toTarget * 0.75f;
        Vec2 steer;
        bool slow = ballRb().velocity().Length() < 1.5f;
        if (aim && slow && player().ball && Dot(Unit(b - p), toTarget) > 0.997f) {
            shoot.Click();
            ++shots;
            steer = {};
        } else if ((behind - p).Length() < 0.12f) {
            steer = aim ? Vec2{} : toTarget;  // lined up: wait for the shot, or walk the ball on
        } else if (DistanceToSegment(b, p, behind) < 0.8f && (b - p).Length() < (behind - p).Length()) {
            // The ball is in the way: go round it to a point behind it on the near side.
            Vec2 side{-toTarget.y, toTarget.x};
            if (Dot(p - b, side) < 0.0f) side = -side;
            steer = Unit(behind + side * 1.0f - p);
        } else {
            steer = Unit(behind - p) * std::min(1.0f, (behind - p).Length() * 4.0f);
        }
        joystick().SetOverride(steer);
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(offline().redGoal, 1) << "no goal in " << frames << " frames, " << shots << " shots";
    EXPECT_EQ(offline().blueGoal, 0);
    EXPECT_EQ(offline().status, Offline::Status::GOAL);
}
