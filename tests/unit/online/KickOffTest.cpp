// Kick-offs: red's at the start, then the side's that conceded; while one is pending the other side's
// discs stay out of the kicking half and the centre circle, on every client, and cannot end it.
#include "OnlineFixture.h"

#include "engine/Joystick.h"
#include "match/KickoffArea.h"

using engine::Vec2;
using net::Json;

namespace {
// The disc's whole body is clear of the ground of a kick-off of `kicking`.
::testing::AssertionResult ClearOf(Side kicking, Vec2 p) {
    // A hair of slack outward (away from the spot and from the line): the hold-out puts a disc exactly on
    // the edge.
    if (!KickoffArea{kicking}.Blocks(p * 1.001f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "disc at " << p.x << "," << p.y << " is inside";
}
}  // namespace

TEST_F(OnlineTest, KickOffIsRedsAtTheStartThenTheConcedingSidesUntilTheEcho) {
    EnterMatch(TwoOnOne());
    EXPECT_EQ(game().kickOff(), RED);
    EXPECT_TRUE(Shown("leftStart"));
    EXPECT_FALSE(Shown("rightStart"));
    StartPlay();
    struct Step {
        const char* event;
        const char* side;  // of a goal
        std::optional<Side> kickOff;
    };
    const Step steps[] = {
        {"disableLeftRight", nullptr, std::nullopt},
        {"goal", "1", RED},   // blue scored: red kicks off
        {"goal", "0", BLUE},  // red scored before the last was finished: blue
        {"disableLeftRight", nullptr, std::nullopt},
        {"goal", "0", BLUE},
    };
    for (const Step& s : steps) {
        if (s.side)
            Deliver(s.event, Json{{"side", s.side}});
        else
            Deliver(s.event);
        EXPECT_EQ(game().kickOff(), s.kickOff) << s.event << " " << (s.side ? s.side : "");
        EXPECT_EQ(Shown("leftStart"), s.kickOff == RED) << s.event;
        EXPECT_EQ(Shown("rightStart"), s.kickOff == BLUE) << s.event;
    }
}

TEST_F(OnlineTest, TheOtherSidesDiscsStayOutOfTheKickingGroundWhilePlayIsOn) {
    // This client plays blue; red kicks the match off.
    EnterMatch(Room({Entry("r1", "veli")}, {Entry("me", "ali"), Entry("b2", "ayse")}, "r1"), "blue");
    StartPlay();
    ASSERT_TRUE(engine::Joystick::Find());
    engine::Joystick::Find()->SetOverride({-1.0f, 0.1f});  // full stick toward the centre spot and beyond
    // A blue copy reported on the ball, and a red one in blue's half: only blue is held out.
    Deliver("OnGameData", Json::parse(R"({"data":[{"s":"b2","vx":"0","vy":"0","px":"0.3","py":"0.2"},
                                                   {"s":"r1","vx":"0","vy":"0","px":"3","py":"1"}]})"));
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        ASSERT_TRUE(ClearOf(RED, disc("me")->rb->position())) << "own disc, frame " << i;
        ASSERT_TRUE(ClearOf(RED, disc("b2")->rb->position())) << "blue copy, frame " << i;
    }
    // The own disc ran until the circle stopped it, then slid round it toward the line.
    EXPECT_NEAR(disc("me")->rb->position().Length(), KickoffArea::kClearOfCircle, 0.2f);
    EXPECT_GT(disc("r1")->rb->position().x, 2.5f) << "a disc of the kicking side goes anywhere";

    // Touching the ball is for red: this client's disc cannot end the kick-off nor shoot.
    PlaceBall(disc("me")->rb->position() + Vec2{-0.7f, 0.0f});
    fake->ClearEmits();
    Frames(2);
    game().DisableLeftRightStart();
    app->input().PressKey(engine::Key::Space);
    Frames(1);
    app->input().ReleaseKey(engine::Key::Space);
    EXPECT_TRUE(Sent("disableLeftRight").empty());
    EXPECT_TRUE(Sent("throwBall").empty());

    // Red has touched it: the whole pitch is open.
    PlaceBall({0.0f, -5.0f});
    Deliver("disableLeftRight");
    Seconds(1.0);
    EXPECT_LT(disc("me")->rb->position().x, -1.0f);
}

TEST_F(OnlineTest, AGoalsCelebrationHoldsNoDiscOutUntilPlayGoesOn) {
    EnterMatch(TwoOnOne());
    StartPlay();
    Deliver("disableLeftRight");
    // Red's disc is deep in blue's half when red scores: blue's kick-off is pending from now on.
    disc("me")->rb->SetPosition({9.0f, 0.5f});
    Deliver("goal", Json{{"side", "0"}});
    EXPECT_EQ(game().kickOff(), BLUE);
    Frames(10);
    EXPECT_NEAR(disc("me")->rb->position().x, 9.0f, 0.3f) << "not moved during the celebration";
    Deliver("goalFinish");
    Frames(2);
    EXPECT_TRUE(ClearOf(BLUE, disc("me")->rb->position()));
    EXPECT_LT((disc("me")->rb->position() - disc("me")->startPos).Length(), 0.1f);
}
