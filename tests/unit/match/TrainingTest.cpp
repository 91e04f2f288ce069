// The training controller and its bot, on the real scene.
#include <cmath>

#include "TrainingFixture.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/Camera.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/FakeSocket.h"

using engine::Vec2;
using Status = Offline::Status;

TEST_F(TrainingTest, FirstFrameWhistlesAndPlays) {
    // SetUp has already run the scene's first frame, so nothing is stepped here. The play count of
    // exactly 1 also rules out a repeated whistle.
    EXPECT_EQ(offline().status, Status::PLAYING);
    EXPECT_EQ(sounds().playCount(), 1);
    EXPECT_EQ(sounds().lastPlayed(), Clip("whistle"));
    EXPECT_TRUE(player().canMove);
}

TEST_F(TrainingTest, AGoalIntoEachGoalCountsForItsSideWithItsSound) {
    struct Case {
        const char* goal;
        Vec2 from, velocity;
        int red, blue;
        const char* sound;
    };
    // Both shots start just in front of a goal and between its posts. The right goal counts for
    // red with the positive sound, the left one for blue with the negative sound.
    const Case cases[] = {
        {"RightGoal", {10.9f, 1.1f}, {6.0f, 0.0f}, 1, 0, "goal-positive"},
        {"LeftGoal", {-10.5f, 0.3f}, {-6.0f, 0.0f}, 0, 1, "goal-negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        // The score carries over from one case to the next, so each case compares the change and
        // not the total.
        int red = offline().redGoal, blue = offline().blueGoal;
        PlaceBall(c.from, c.velocity);
        Seconds(0.5);
        EXPECT_EQ(offline().status, Status::GOAL);
        EXPECT_EQ(offline().redGoal - red, c.red);
        EXPECT_EQ(offline().blueGoal - blue, c.blue);
        EXPECT_EQ(sounds().lastPlayed(), Clip(c.sound));
        EXPECT_EQ(Find("redGoalText").GetComponent<engine::Text>()->text, std::to_string(offline().redGoal));
        EXPECT_EQ(Find("blueGoalText").GetComponent<engine::Text>()->text,
                  std::to_string(offline().blueGoal));
        // This is 2.9 s after the ball was placed. With a pause of 2.6 s, the goal must have
        // fallen within the first 0.3 s for play to be back.
        Seconds(2.4);  // 2.6 s after the goal play resumes
        EXPECT_EQ(offline().status, Status::PLAYING);
    }
}

TEST_F(TrainingTest, BannerCrossesAndPlayResumesOnTheKickOffSpots2Point6SecondsAfterTheGoal) {
    auto& banner = Find("goalImg");
    Vec2 discStart = player().startPos;
    // The disc is taken off its start point so that its return at the end is a real move.
    playerRb().SetPosition({3.0f, 3.0f});
    PlaceBall({10.9f, -1.0f}, {8.0f, 0.0f});
    // Stepping one frame at a time finds the goal to within 0.02 s, which the tight timings below
    // depend on. The limit of 50 frames, one second, turns a missed goal into a failed assertion
    // instead of an endless loop.
    int frames = 0;
    while (offline().status == Status::PLAYING && frames < 50) Frames(1), ++frames;
    ASSERT_EQ(offline().status, Status::GOAL);
    Seconds(1.0);
    EXPECT_NEAR(banner.rect.anchoredPosition.x, 0.0f, 40.0f) << "the banner is in the middle";
    Seconds(1.5);
    EXPECT_EQ(offline().status, Status::GOAL) << "still 0.1 s to go";
    EXPECT_TRUE(offline().goal);
    // Seven frames bring the total to 2.64 s, two frames past the 2.6 s pause. Together with the
    // check at 2.5 s this brackets the moment play resumes.
    Seconds(0.14);
    EXPECT_EQ(offline().status, Status::PLAYING);
    EXPECT_FALSE(offline().goal);
    // After crossing, the banner must be back at its off-screen place, or the next goal would
    // start it from somewhere else.
    EXPECT_EQ(banner.rect.anchoredPosition, Vec2(1920.0f, 0.0f));
    EXPECT_EQ(ballObject().localPosition, Vec2(0.0f, 0.0f));
    EXPECT_EQ(ballRb().velocity(), Vec2(0.0f, 0.0f));
    EXPECT_FALSE(ball().goal);
    EXPECT_EQ(Find("Player").localPosition, discStart);
}

TEST_F(TrainingTest, BallEnteringLeftGoalThenRightGoalBeforeAResetReportsOnlyTheFirst) {
    PlaceBall({-10.8f, 0.5f}, {-8.0f, 0.0f});
    Seconds(0.4);
    ASSERT_EQ(offline().blueGoal, 1);
    // Even with the controller ready for another goal, the ball stays silent until it is reset.
    offline().status = Status::PLAYING;
    // With status and flag put back by hand, the controller would accept a goal, so only the
    // ball's own flag can keep the second one from counting.
    offline().goal = false;
    PlaceBall({10.8f, 1.0f}, {8.0f, 0.0f});
    Seconds(0.4);
    EXPECT_EQ(offline().redGoal, 0);
    EXPECT_EQ(offline().status, Status::PLAYING);
    // The same shot counts after a reset, which proves that the silence above came from the flag
    // and not from a shot that missed. All of this takes 1.2 s, less than the 2.6 s pause, so the
    // controller's own reset cannot step in between.
    ball().ResetPosition();
    PlaceBall({10.8f, 1.0f}, {8.0f, 0.0f});
    Seconds(0.4);
    EXPECT_EQ(offline().redGoal, 1);
}

TEST_F(TrainingTest, ShotAndPassNeedTheBallInReachAndPushItAwayFromTheDisc) {
    struct Case {
        const char* name;
        void (Offline::*button)();
        Vec2 ballOffset;
        bool kicks;
        float speed;
    };
    // Reach ends at 0.87 and contact at 0.65. The offsets 1.2 and 1.0 are out of reach; 0.7 and
    // 0.75 are within it without touching, so the disc's body adds no push of its own.
    const Case cases[] = {
        {"shot out of reach", &Offline::ShootBtn, {1.2f, 0.0f}, false, Constants::SHOOT_SPEED},
        {"pass out of reach", &Offline::PasBtn, {0.0f, -1.0f}, false, Constants::PASS_SPEED},
        {"shot", &Offline::ShootBtn, {0.7f, 0.0f}, true, Constants::SHOOT_SPEED},
        {"pass", &Offline::PasBtn, {0.0f, -0.75f}, true, Constants::PASS_SPEED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerRb().SetPosition({-5.0f, 0.0f});
        PlaceBall(Vec2{-5.0f, 0.0f} + c.ballOffset);
        // The trigger needs physics steps to notice that the ball was moved. Pressing the button
        // at once would act on the record left by the previous case.
        Frames(2);
        EXPECT_EQ(static_cast<bool>(player().ball), c.kicks);
        int sounds0 = sounds().playCount();
        (offline().*c.button)();
        Frames(1);
        Vec2 v = ballRb().velocity();
        // Out of reach, the button must have no effect at all: the ball stays exactly at rest and
        // no sound is played.
        if (!c.kicks) {
            EXPECT_EQ(v, Vec2(0.0f, 0.0f));
            EXPECT_EQ(sounds().playCount(), sounds0);
            continue;
        }
        // One step of force (offset x factor) on the ball's mass, then one step of drag.
        Vec2 expected = c.ballOffset * (c.speed * 0.02f / 0.8f / (1.0f + 1.2f * 0.02f));
        // For the 0.7 offset the factor is 0.7 x 0.02 / 0.8 / 1.024, about 0.0171 of the shot
        // constant. The push therefore grows with the distance between disc and ball, and its
        // direction is that of the offset.
        EXPECT_NEAR(v.x, expected.x, 0.05f);
        EXPECT_NEAR(v.y, expected.y, 0.05f);
        EXPECT_EQ(sounds().playCount(), sounds0 + 1);
        EXPECT_EQ(sounds().lastPlayed(), Clip("kick"));
    }
}

TEST_F(TrainingTest, SpaceKeyShootsLikeTheShootButton) {
    playerRb().SetPosition({-5.0f, 0.0f});
    PlaceBall({-4.3f, 0.0f});
    Frames(2);
    app->input().PressKey(engine::Key::Space);
    Frames(1);
    // The key is down for a single frame, a short tap, and that must be enough for a shot.
    app->input().ReleaseKey(engine::Key::Space);
    Frames(1);
    EXPECT_GT(ballRb().velocity().x, 10.0f);
    EXPECT_EQ(sounds().lastPlayed(), Clip("kick"));
}

TEST_F(TrainingTest, BallVelocityIsHeldWithinTwentyOnEachAxis) {
    PlaceBall({0.0f, 0.0f}, {35.0f, -28.0f});
    Frames(1);
    Vec2 v = ballRb().velocity();
    // The limit works on each axis, not on the length: (35, -28) may become (20, -20), which is
    // longer than 20.
    EXPECT_LE(std::abs(v.x), 20.0f);
    EXPECT_LE(std::abs(v.y), 20.0f);
    // One step of drag takes 20 down to about 19.5, so a value above 19 shows the speed was cut to
    // the limit and no further.
    EXPECT_GT(std::abs(v.x), 19.0f);
}

TEST_F(TrainingTest, PostHitBouncesTheBallAndSoundsThePost) {
    // Height 1.6 is that of the post, and it is above the bot's reach of 0.25 + 0.87 = 1.12, so
    // the bot cannot be what sends the ball back.
    PlaceBall({9.5f, 1.6f}, {10.0f, 0.0f});
    Seconds(0.4);
    EXPECT_LT(ballRb().velocity().x, -3.0f) << "the post sent the ball back";
    EXPECT_EQ(sounds().lastPlayed(), Clip("pole"));
    EXPECT_EQ(offline().redGoal, 0);
}

// Bot: x 6.9 leaves it on y 0; x 7.1 follows up to 0.25; 4 units per second along its line.
TEST_F(TrainingTest, BotFollowsTheBallOnlyDeepInItsHalfAndOnlyWithinItsSway) {
    struct Case {
        Vec2 ball;
        float botFrom, botAfter;
        int steps;
    };
    // At 4 units per second a step moves the bot 0.08. Three steps give 0.24; the fourth would
    // give 0.32 but stops at the sway limit of 0.25. From -0.2 to a ball at 0.1 the way is 0.3,
    // done in the fourth of the ten steps.
    const Case cases[] = {
        {{6.9f, 3.0f}, 0.2f, 0.0f, 10},  {{7.1f, 3.0f}, 0.0f, 0.25f, 10}, {{7.1f, -3.0f}, 0.0f, -0.25f, 10},
        {{8.0f, 0.1f}, -0.2f, 0.1f, 10}, {{7.1f, 3.0f}, 0.0f, 0.24f, 3},  {{7.1f, 3.0f}, 0.0f, 0.25f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball " << c.ball.x << "," << c.ball.y << " steps " << c.steps);
        PlaceBall(c.ball);
        // Ball and bot are both placed anew in each case, so no case depends on where the one
        // before it ended.
        botRb().SetPosition({Bot::kLineX, c.botFrom});
        Frames(c.steps);
        EXPECT_NEAR(botRb().position().y, c.botAfter, 1e-5f);
        // The comparison is exact because the bot may move along its line but never off it.
        EXPECT_EQ(botRb().position().x, Bot::kLineX);
    }
}

TEST_F(TrainingTest, BotTouchKicksTheBallAwayOnlyWhilePlaying) {
    // The playing case has to come first, since Goal leaves the status at GOAL for the rest of the
    // test.
    for (bool celebrating : {false, true}) {
        SCOPED_TRACE(celebrating ? "during a goal" : "playing");
        if (celebrating) {
            // Calling Goal directly starts the celebration without a ball in the net. The 0.3 s
            // that follow are well inside its 2.6 s.
            offline().Goal(0);
            Frames(1);
        }
        botRb().SetPosition({Bot::kLineX, 0.0f});
        PlaceBall({9.3f, 0.0f}, {3.0f, 0.0f});
        // The count is taken after the goal's own frame, so the goal sound is not mistaken for a
        // kick.
        int sounds0 = sounds().playCount();
        Seconds(0.3);
        if (celebrating) {
            EXPECT_GT(ballRb().velocity().x, -3.0f) << "at most a bounce off the bot";
            EXPECT_EQ(sounds().playCount(), sounds0);
        } else {
            EXPECT_LT(ballRb().velocity().x, -10.0f) << "a full shot away from the bot";
            EXPECT_EQ(sounds().lastPlayed(), Clip("kick"));
        }
        // The flag must be down again after both runs, whether or not the touch led to a kick.
        EXPECT_FALSE(Find("Bot").GetComponent<Bot>()->colBall);
    }
}

TEST_F(TrainingTest, CameraFollowsTheBallWithinItsBounds) {
    auto& cam = Find("TrainingCamera");
    // With 5 x 0.02 = 0.1 of the gap closed in a frame, a camera at the origin moves to (0.2,
    // 0.1).
    PlaceBall({2.0f, 1.0f});
    Frames(1);
    // One frame closes 5 x frame time of the gap.
    EXPECT_NEAR(cam.localPosition.x, 0.2f, 1e-4f);
    EXPECT_NEAR(cam.localPosition.y, 0.1f, 1e-4f);
    PlaceBall({-10.0f, -6.0f});
    // 150 frames are ample for the camera to arrive. It stops at its limits, -3.2 and -3.4, while
    // the ball lies further out at (-10, -6).
    Seconds(3.0);
    EXPECT_FLOAT_EQ(cam.localPosition.x, -3.2f);
    EXPECT_FLOAT_EQ(cam.localPosition.y, -3.4f);
}

TEST_F(TrainingTest, ArrowShowsAndPointsFromTheBallToTheDiscOnlyWhileTheDiscIsOffScreen) {
    auto& arrow = Find("Arrow");
    EXPECT_FALSE(arrow.activeSelf());
    // Camera near the ball at the right edge; the disc far to the lower left.
    PlaceBall({9.0f, 3.0f});
    // The camera settles near the ball first; only then is the disc moved, so it is out of view
    // from the very next frame.
    Seconds(3.0);
    playerRb().SetPosition({-9.0f, -5.0f});
    Frames(1);
    ASSERT_TRUE(arrow.activeSelf());
    Vec2 d = Find("Player").position() - ballObject().position();
    float angle = ballObject().localRotation;
    // Rotation 0 points up, which is 90 degrees from the x axis. Here d is (-18, -8) with length
    // 19.7, so cosine and sine should be about -0.914 and -0.406. Comparing these instead of
    // angles avoids trouble with values a full turn apart.
    float rad = (angle + 90.0f) * 3.14159265f / 180.0f;  // the ball's up direction
    EXPECT_NEAR(std::cos(rad), d.x / d.Length(), 1e-3f);
    EXPECT_NEAR(std::sin(rad), d.y / d.Length(), 1e-3f);
    // The arrow sits on the ball's up axis, drawn turned with the ball.
    Vec2 offset = arrow.localPosition;
    EXPECT_NEAR(offset.x / offset.Length(), d.x / d.Length(), 1e-2f);
    EXPECT_NEAR(arrow.rotation(), angle + 90.0f, 1e-3f);
    // The disc is now about 1.1 from the ball and in view again, so one frame must be enough to
    // hide the arrow.
    playerRb().SetPosition({8.0f, 2.5f});
    Frames(1);
    EXPECT_FALSE(arrow.activeSelf());
}

TEST_F(TrainingTest, BackDialogOpensClosesAndIsInertWhileAnythingAnimates) {
    auto& dialog = Find("BackDialog");
    auto& box = Find("Box");
    auto* background = Find("Background").GetComponent<engine::Graphic>();
    offline().BackBtn();
    EXPECT_TRUE(dialog.activeSelf());
    offline().BackNoBtn();  // the opening is still animating
    // By now a closing started by the early "No" would have finished too, so a dialog still open
    // proves that the call was dropped, not merely delayed.
    Seconds(0.7);
    EXPECT_TRUE(dialog.activeSelf());
    EXPECT_NEAR(background->alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(box.localScale, Vec2(1.0f, 1.0f));
    offline().BackNoBtn();
    Seconds(0.7);
    EXPECT_FALSE(dialog.activeSelf());
    // Closing has to bring the box back to zero size and the background to clear, the state from
    // which the next opening grows.
    EXPECT_EQ(box.localScale, Vec2(0.0f, 0.0f));
    EXPECT_NEAR(background->alpha(), 0.0f, 1e-4f);
}

TEST_F(TrainingTest, BackDuringTheGoalBannerDoesNothing) {
    offline().Goal(0);
    Seconds(0.5);
    offline().BackBtn();
    Frames(1);
    EXPECT_FALSE(Find("BackDialog").activeSelf());
    // After the banner (status PLAYING again, no tween left) it works.
    Seconds(2.2);
    // The total is 2.72 s, past the 2.6 s pause. A tween still running would make the back button
    // inert and the last check fail for the wrong reason.
    ASSERT_EQ(engine::Tween::RunningCount(), 0);
    offline().BackBtn();
    EXPECT_TRUE(Find("BackDialog").activeSelf());
}

// "No" on a closed dialog starts nothing that would hold the back button up; the dialog's own buttons
// get their actions once it has first opened.
TEST_F(TrainingTest, NoOnAClosedDialogDoesNothingAndTheDialogsButtonsActOnceItIsOpen) {
    offline().BackNoBtn();
    // A tween started here would block BackBtn below, although nothing would be seen on the
    // screen.
    EXPECT_EQ(engine::Tween::RunningCount(), 0);
    auto& no = *Find("BackNoBtn").GetComponent<engine::Button>();
    auto& yes = *Find("BackYesBtn").GetComponent<engine::Button>();
    // Find also reaches elements of an inactive dialog, so the buttons can be examined before it
    // has ever opened.
    EXPECT_EQ(no.listenerCount() + yes.listenerCount(), 0u);
    offline().BackBtn();
    EXPECT_TRUE(Find("BackDialog").activeSelf());
    Seconds(0.7);
    EXPECT_EQ(yes.listenerCount(), 1u);
    ASSERT_EQ(no.listenerCount(), 1u);
    no.Click();
    Seconds(0.7);
    EXPECT_FALSE(Find("BackDialog").activeSelf());
    offline().BackBtn();
    Seconds(0.7);
    // A second listener added on reopening would run the action twice for one click.
    EXPECT_EQ(no.listenerCount(), 1u) << "wired once";
}

TEST_F(TrainingTest, ButtonsOnTheCanvasRunTheirActions) {
    Find("BackBtn").GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Find("BackDialog").activeSelf());
    playerRb().SetPosition({-5.0f, 0.0f});
    PlaceBall({-4.3f, 0.0f});
    // One second covers both the dialog's opening and the steps the trigger needs to record the
    // ball. The dialog stays open, so the shot must work behind it.
    Seconds(1.0);
    Find("ShootBtn").GetComponent<engine::Button>()->Click();
    Frames(1);
    EXPECT_GT(ballRb().velocity().x, 10.0f);
}

// Signed in, with a connection that records what it sends.
class SignedInTrainingTest : public TrainingTest {
  protected:
    void BeforeLoad() override {
        // The manager owns the socket; the test keeps a plain pointer to it, which is null until
        // the factory runs. That is why the tests assert it first.
        SocketManager::SetSocketFactory([this] {
            auto s = std::make_unique<testsupport::FakeSocket>();
            socket = s.get();
            return s;
        });
        UserManager::Init(net::Json{{"id", 7}, {"u", "ayse"}, {"d", "3"}});
        // These are stored before the load because the scene applies them as it is enabled; set
        // later, they would miss that moment.
        StoredPrefs::SetInt("sound", 1);
        StoredPrefs::SetInt("music", 1);
        StoredPrefs::SetInt("control", 1);
        Constants::Init();
        // Under the persistent root the connection outlives the change from "Offline" to "Menu",
        // which the exit tests go through.
        auto& holder = app->scenes().persistent().CreateRoot("UserManager");
        holder.AddComponent<SocketManager>();
    }
    testsupport::FakeSocket* socket = nullptr;
};

TEST_F(SignedInTrainingTest, EnablingAppliesTheUsersDiscSoundsAndControlSide) {
    EXPECT_EQ(Find("Player").GetComponent<engine::SpriteRenderer>()->sprite,
              app->resources().GetSprite("discs/disc3"));
    // A stored 1 means muted here, for the sounds and for the music on the camera alike.
    EXPECT_TRUE(sounds().mute);
    EXPECT_TRUE(Find("TrainingCamera").GetComponent<engine::AudioSource>()->mute);
    auto& stick = Find("joystickRect").rect;
    // With control set to 1 the stick is anchored to the bottom right corner, 128 in from both
    // edges, and the shot buttons keep to the left with their pivot at the lower left.
    EXPECT_EQ(stick.anchorMin, Vec2(1.0f, 0.0f));
    EXPECT_EQ(stick.anchoredPosition, Vec2(-128.0f, 128.0f));
    auto& shot = Find("shotRect").rect;
    EXPECT_EQ(shot.pivot, Vec2(0.0f, 0.0f));
    EXPECT_EQ(shot.anchoredPosition, Vec2(96.0f, 96.0f));
}

TEST_F(SignedInTrainingTest, YesSendsTrainingExitAndStaysUntilTheAnswerLoadsTheMenu) {
    ASSERT_TRUE(socket);
    socket->SetConnected(true);
    offline().BackBtn();
    offline().BackYesBtn();  // still opening: nothing
    Frames(1);
    EXPECT_THAT(socket->Emits(), ::testing::Not(::testing::Contains(::testing::HasSubstr("trainingExit"))));
    Seconds(0.7);
    offline().BackYesBtn();
    Frames(1);
    EXPECT_THAT(socket->Emits(), ::testing::Contains(R"(42["trainingExit",{"myID":7}])"));
    // The wait has to stay shorter than kExitWaitSeconds, otherwise the menu would load by timeout
    // and not by the answer.
    Seconds(2.0);
    EXPECT_EQ(app->scenes().activeName(), "Offline");
    EXPECT_TRUE(Find("BackDialog").activeSelf());
    socket->Inject("trainingExit");
    // The frames let the answer be handled and the scene change, which happens at a frame's end,
    // take place.
    Frames(2);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
    EXPECT_EQ(Offline::Instance, nullptr);
}

TEST_F(SignedInTrainingTest, LeavingNeverWaitsForAServerThatCannotAnswer) {
    ASSERT_TRUE(socket);
    // Connected, but the answer never comes: the menu loads after the wait.
    socket->SetConnected(true);
    offline().BackBtn();
    Seconds(0.7);
    offline().BackYesBtn();
    // This stops half a second before the limit; the 0.6 s below then end 0.1 s after it, which
    // brackets the timeout.
    Seconds(Offline::kExitWaitSeconds - 0.5f);
    EXPECT_EQ(app->scenes().activeName(), "Offline");
    Seconds(0.6);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}

TEST_F(SignedInTrainingTest, WithoutAConnectionLeavingLoadsTheMenuAtOnce) {
    ASSERT_TRUE(socket);
    socket->SetConnected(false);
    offline().BackBtn();
    Seconds(0.7);
    offline().BackYesBtn();
    // Two frames leave no room for a wait: without a connection nothing is sent and the scene
    // changes directly.
    Frames(2);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
    EXPECT_THAT(socket->Emits(), ::testing::Not(::testing::Contains(::testing::HasSubstr("trainingExit"))));
}
