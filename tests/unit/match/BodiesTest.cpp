// Disc and ball bodies: joystick driving, bounds, triggers, resets.
#include <cmath>

#include "TrainingFixture.h"
#include "connection/Constants.h"

using engine::Vec2;

TEST_F(TrainingTest, ReleasingTheJoystickStopsTheDiscInTheNextStep) {
    joystick().SetOverride({1.0f, 0.0f});
    // Five frames are 0.1 s of simulated time, enough to show that the speed holds at the constant
    // and does not keep building up.
    Frames(5);
    EXPECT_NEAR(playerRb().velocity().x, Constants::JOYSTICK_SPEED, 1e-5f);
    joystick().SetOverride({});
    Frames(1);
    // Exact equality is deliberate: a disc that only lost speed to drag would still carry a small
    // remainder here and fail.
    EXPECT_EQ(playerRb().velocity(), Vec2(0.0f, 0.0f));
    Vec2 stopped = playerRb().position();
    Frames(5);
    EXPECT_EQ(playerRb().position(), stopped) << "no gliding";
}

TEST_F(TrainingTest, JoystickLongerThanOneDrivesAtFullSpeedOnly) {
    // The arrow keys give (1, 1) on a diagonal.
    app->input().PressKey(engine::Key::Right);
    app->input().PressKey(engine::Key::Up);
    Frames(3);
    // Unshortened, (1, 1) has length 1.414 and would drive the disc about 41% too fast. The equal
    // x and y below show that the shortening keeps the direction.
    EXPECT_NEAR(playerRb().velocity().Length(), Constants::JOYSTICK_SPEED, 1e-4f);
    EXPECT_NEAR(playerRb().velocity().x, playerRb().velocity().y, 1e-5f);
}

TEST_F(TrainingTest, DiscPushedBeyondABoundIsPutBackOnItAtTheNextStep) {
    struct Case {
        Vec2 pushedTo, putBack;
    };
    // Four cases cross one bound and keep the other coordinate; the last crosses two, so x and y
    // must be limited separately: (12, -8) becomes (11.3, -7.2).
    const Case cases[] = {
        {{11.6f, 3.0f}, {11.3f, 3.0f}},   {{-11.9f, -3.0f}, {-11.3f, -3.0f}}, {{4.0f, 7.5f}, {4.0f, 7.2f}},
        {{-4.0f, -7.9f}, {-4.0f, -7.2f}}, {{12.0f, -8.0f}, {11.3f, -7.2f}},
    };
    // The ball waits more than 4 units from each put-back point, so contact with it cannot shift
    // the disc and blur the result.
    PlaceBall({0.0f, -5.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pushedTo.x << "," << c.pushedTo.y);
        playerRb().SetPosition(c.pushedTo);
        Frames(1);
        EXPECT_NEAR(playerRb().position().x, c.putBack.x, 1e-5f);
        EXPECT_NEAR(playerRb().position().y, c.putBack.y, 1e-5f);
    }
}

TEST_F(TrainingTest, DiscRecordsTheBallOnlyWhileItIsInsideItsTriggerArea) {
    playerRb().SetPosition({-5.0f, 0.0f});
    PlaceBall({-4.05f, 0.0f});  // 0.95 away: out of the area (0.65 + the ball's 0.22)
    Frames(2);
    EXPECT_FALSE(player().ball);
    // The area reaches 0.65 + 0.22 = 0.87 and contact begins at 0.43 + 0.22 = 0.65, so 0.8 lies
    // between the two.
    PlaceBall({-4.2f, 0.0f});  // 0.8 away: inside the area, not touching the disc
    Frames(2);
    EXPECT_TRUE(player().ball);
    EXPECT_EQ(player().ball.get(), &ballObject());
    // A ball that is moved away in one jump must be forgotten too, not just one that rolls out.
    PlaceBall({5.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(player().ball);
}

TEST_F(TrainingTest, ResetsPutDiscAndBallBackStill) {
    joystick().SetOverride({0.0f, 1.0f});
    // Disc and ball are both moving before the resets, otherwise the zero velocities below would
    // prove nothing.
    PlaceBall({3.0f, 2.0f}, {2.0f, 2.0f});
    Frames(10);
    joystick().SetOverride({});
    player().ResetPosition();
    // No goal was scored here, so the flag is raised by hand to give the reset something to clear.
    ball().goal = true;
    ball().ResetPosition();
    EXPECT_EQ(playerRb().position(), player().startPos);
    EXPECT_EQ(playerRb().velocity(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(ballRb().position(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(ballRb().velocity(), Vec2(0.0f, 0.0f));
    EXPECT_FALSE(ball().goal);
    // The check against startPos above would pass with any start point, so the scene's own numbers
    // are pinned here.
    EXPECT_EQ(player().startPos, Vec2(-2.2f, -0.718f));
}

// The tuning of the pitch: what a kick from touching distance does on open ground.
TEST_F(TrainingTest, ShotCrossesHalfThePitchPassAQuarterAndTheBallStopsInAFewSeconds) {
    struct Case {
        void (Offline::*button)();
        float minDistance, maxDistance;
    };
    // The bounds at x 11.3 on both sides make the pitch 22.6 long: half is 11.3 and a quarter
    // 5.65, and each range surrounds its figure.
    const Case cases[] = {{&Offline::ShootBtn, 10.0f, 13.0f}, {&Offline::PasBtn, 5.0f, 7.0f}};
    for (const Case& c : cases) {
        Find("Bot").SetActive(false);
        // The ball starts at x -8.35, so even 13 units end at 4.65, well short of the right goal
        // and its posts.
        playerRb().SetPosition({-9.0f, 0.0f});
        // Touching: the disc's radius 0.43 plus the ball's 0.22.
        PlaceBall({-9.0f + 0.65f, 0.0f});
        Frames(2);
        ASSERT_TRUE(player().ball);
        (offline().*c.button)();
        Frames(1);
        playerRb().SetPosition({-9.0f, 5.0f});  // out of the ball's way
        // The start is read after the kick's own frame, so that first step is not part of the
        // distance.
        float start = ballRb().position().x;
        Seconds(4.0);
        float travelled = ballRb().position().x - start;
        EXPECT_GT(travelled, c.minDistance);
        EXPECT_LT(travelled, c.maxDistance);
        EXPECT_LT(ballRb().velocity().Length(), 0.15f) << "as good as still after 4 s";
    }
}

// In a scene that is neither match, a disc only keeps inside the bounds and reports nothing.
TEST_F(TrainingTest, InAnotherSceneADiscOnlyKeepsInsideTheBounds) {
    app->scenes().Register("Sandbox", [](engine::Scene& s) {
        std::string error;
        auto disc = engine::templates::Build(nlohmann::json::parse(R"({"name": "Disc", "include": "PitchDisc",
            "position": [11.0, 0], "components": [{"type": "rigidbody"}, {"type": "Player"}]})"),
                                             error);
        s.AdoptRoot(std::move(disc));
        // The ball is 0.8 from the disc, a distance at which a match scene would record it.
        s.AdoptRoot(engine::templates::Build(nlohmann::json::parse(R"({"name": "top", "position": [11.0, 0.8],
            "components": [{"type": "rigidbody"}, {"type": "circleCollider", "radius": 0.22, "category": 2}]})"),
                                             error));
    });
    app->scenes().LoadScene("Sandbox");
    // The load happens at the end of the first frame; the second is the new scene's first.
    Frames(2);
    auto& disc = Find("Disc");
    auto& rb = *disc.GetComponent<engine::Rigidbody2D>();
    // Put back at 11.3, the disc is about 0.85 from the ball, still within 0.87, so the missing
    // record below is not a matter of distance.
    rb.SetPosition({11.8f, 0.0f});
    Frames(1);
    EXPECT_NEAR(disc.localPosition.x, 11.3f, 1e-5f);
    EXPECT_FALSE(disc.GetComponent<Player>()->canMove);
    EXPECT_FALSE(disc.GetComponent<Player>()->ball) << "only the match scenes record the ball";
}
