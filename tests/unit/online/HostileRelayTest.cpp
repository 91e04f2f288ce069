// What a server that relays anything could hand this client: kicks and records past their bounds are
// refused or held, so no body ever takes a NaN, a projectile speed or a place off the pitch.
#include <cmath>

#include "OnlineFixture.h"

using engine::Vec2;
using net::Json;

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

TEST_F(OnlineTest, KicksPastTheirBoundsChangeNothing) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    PlaceBall({1.0f, 1.0f});
    const char* bad[] = {
        R"({"vx":"0","vy":"0","px":"1","py":"1","sx":"3e38","sy":"0"})",   // an infinite push once scaled
        R"({"vx":"0","vy":"0","px":"1","py":"1","sx":"1.5","sy":"1.5"})",  // longer than a kick reaches
        R"({"vx":"1e30","vy":"0","px":"1","py":"1","sx":"0.5","sy":"0"})",
        R"({"vx":"0","vy":"-60","px":"1","py":"1","sx":"0.5","sy":"0"})",
        R"({"vx":"0","vy":"0","px":"11.9","py":"0","sx":"0.5","sy":"0"})",  // inside the net's back
        R"({"vx":"0","vy":"0","px":"1","py":"-3e38","sx":"0.5","sy":"0"})",
    };
    for (const char* kick : bad) {
        DeliverRaw("throwBall", kick);
        EXPECT_LT((ballRb().position() - Vec2{1.0f, 1.0f}).Length(), 0.01f) << kick;
        EXPECT_LT(ballRb().velocity().Length(), 0.01f) << kick;
        EXPECT_EQ(game().ballPosition, Vec2(1.0f, 1.0f)) << kick;
    }
    // at the bounds, a kick is a kick
    DeliverRaw("throwBall", R"({"vx":"50","vy":"0","px":"11.8","py":"-6.68","sx":"-1.8","sy":"0"})");
    EXPECT_EQ(game().ballPosition, Vec2(11.8f, -6.68f));
    Frames(10);
    EXPECT_TRUE(Finite(ballRb().position()) && Finite(ballRb().velocity()));
}

TEST_F(OnlineTest, ARemoteDiscFollowsNoReportOffThePitchOrFasterThanADisc) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    DeliverRaw("OnGameData", R"({"data":[{"s":"b1","vx":"1e30","vy":"0","px":"3","py":"0"},
        {"s":"ball","vx":"0","vy":"0","px":"-2000","py":"0"}]})");
    EXPECT_EQ(disc("b1")->syncPos, Vec2(2.2f, -0.718f)) << "an absurd record is refused whole";
    EXPECT_EQ(game().ballPosition, Vec2(0.0f, 0.0f));
    float fastest = 0.0f;
    for (int i = 0; i < 250; ++i) {  // five seconds of a report that would make a projectile of it
        DeliverRaw("OnGameData", R"({"data":[{"s":"b1","vx":"90","vy":"-90","px":"30","py":"-30"}]})");
        fastest = std::max(fastest, disc("b1")->rb->velocity().Length());
    }
    EXPECT_EQ(disc("b1")->syncVel, Vec2(8.0f, -8.0f));
    EXPECT_EQ(disc("b1")->syncPos, Vec2(11.3f, -7.2f));
    EXPECT_LE(fastest, std::hypot(8.0f, 8.0f) + 0.01f);
    EXPECT_TRUE(Finite(disc("b1")->rb->position()));
}

TEST_F(OnlineTest, ABallThatWentInWhileAnotherOwnedTheRoomCountsTheNextGoalOfTheNewOwner) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    // Not the owner: the ball goes in here but not on the owner's pitch, so no goal follows.
    PlaceBall({11.3f, 0.0f}, {8.0f, 0.0f});
    Frames(10);
    ASSERT_TRUE(ball().goal);
    Deliver("roomOwnerChanged", Json{{"id", "me"}});
    EXPECT_FALSE(ball().goal);
    PlaceBall({0.0f, 0.0f});
    Frames(5);
    PlaceBall({11.3f, 0.0f}, {8.0f, 0.0f});
    Frames(10);
    EXPECT_EQ(Sent("goal"), std::vector<std::string>{R"(42["goal",{"side":"0"}])"});
}
