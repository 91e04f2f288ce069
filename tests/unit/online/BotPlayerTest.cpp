// The built-in bot's rules on the online pitch: it acts on where the ball was a reaction time ago, its
// kicks are off the line by a drawn error below the hard level, and it never takes the other side's
// kick-off. Win rates are measured by bench/bots/levels.js, not here.
#include <cmath>

#include "BallMemory.h"
#include "BotPlayer.h"
#include "OnlineFixture.h"
#include "engine/Joystick.h"
#include "match/KickoffArea.h"

using app::BallMemory;
using app::BotLevel;
using engine::Vec2;
using net::Json;

TEST(BallMemory, GivesWhereTheBallWasAtLeastTheDelayAgo) {
    BallMemory seen;
    EXPECT_EQ(seen.SeenAgo(1.0, 0.25), Vec2()) << "nothing seen yet";
    for (int i = 0; i <= 10; ++i) seen.See(0.1 * i, {static_cast<float>(i), 0.0f});
    struct Case {
        double delay;
        float x;
    } cases[] = {{0.0, 10.0f}, {0.25, 7.0f}, {0.3, 7.0f}, {0.31, 6.0f}, {5.0, 0.0f}};
    for (const Case& c : cases) EXPECT_EQ(seen.SeenAgo(1.0 + 1e-9, c.delay).x, c.x) << c.delay;
    // The ring keeps the newest samples only: after many, the oldest kept is not the first seen.
    for (int i = 11; i < 500; ++i) seen.See(0.1 * i, {static_cast<float>(i), 0.0f});
    EXPECT_GT(seen.SeenAgo(50.0, 1000.0).x, 300.0f);
}

class BotPlayerTest : public OnlineTest {
  protected:
    // A match in which this client ("me") plays blue against "r1", run by the bot of `level`, its random
    // draws from `seed`.
    void PlayBlue(BotLevel level, uint32_t seed = 1) {
        EnterMatch(Room({Entry("r1", "veli")}, {Entry("me", "ali")}, "r1"), "blue");
        app->SeedRandom(seed);
        app::BotPlayer::Start(*app, "bot", level);
        StartPlay();
    }
    Vec2 Stick() { return engine::Joystick::Find()->Direction(); }
    Vec2 Me() { return disc("me")->rb->position(); }
    // Radians from a to b.
    static float AngleBetween(Vec2 a, Vec2 b) {
        return std::fabs(std::remainder(std::atan2(b.y, b.x) - std::atan2(a.y, a.x), 2.0f * 3.14159265f));
    }
};

TEST_F(BotPlayerTest, BelowHardItSteersAtWhereTheBallWasAReactionTimeAgo) {
    EXPECT_EQ(app::SkillOf(BotLevel::Hard).reaction, 0.0);
    EXPECT_GE(app::SkillOf(BotLevel::Normal).reaction, 0.15) << "as late as a person";
    EXPECT_GT(app::SkillOf(BotLevel::Easy).reaction, app::SkillOf(BotLevel::Normal).reaction);
    for (BotLevel level : {BotLevel::Hard, BotLevel::Normal, BotLevel::Easy}) {
        SCOPED_TRACE(app::NameOf(level));
        const double reaction = app::SkillOf(level).reaction;
        PlayBlue(level);
        Deliver("disableLeftRight");
        // The ball stands far up the pitch, then is suddenly far down it.
        PlaceBall({-4.0f, 5.5f});
        Seconds(0.6);
        ASSERT_GT(Stick().y, 0.3f) << "runs up toward the ball";
        PlaceBall({-4.0f, -5.5f});
        double still = 0.0;
        for (int i = 0; i < 40 && Stick().y > 0.0f; ++i) {
            Frames(1);
            still += 0.02;
        }
        // It turns within a frame or two of its reaction time, and not before it.
        EXPECT_GE(still, reaction - 0.03);
        EXPECT_LE(still, reaction + 0.05);
        TearDown();
        SetUp();
    }
}

TEST_F(BotPlayerTest, KicksBelowHardAreOffTheLineByADrawnErrorAndHardOnesAreNot) {
    // Each run, a fresh draw: the bot walks up to a ball lying still and shoots; where its kick points
    // varies from run to run only when the level aims with an error.
    auto kickAngles = [&](BotLevel level) {
        std::vector<float> angles;
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            PlayBlue(level, seed);
            Deliver("disableLeftRight");
            PlaceBall({-3.0f, 0.0f});
            fake->ClearEmits();
            for (int i = 0; i < 200 && Sent("throwBall").empty(); ++i) {
                PlaceBall({-3.0f, 0.0f});  // held still until the kick goes out
                Frames(1);
            }
            auto kicks = Sent("throwBall");
            EXPECT_FALSE(kicks.empty()) << "seed " << seed;
            if (!kicks.empty()) {
                Json kick = Json::parse(kicks.front().substr(2))[1];
                float sx = std::stof(kick["sx"].get<std::string>()),
                      sy = std::stof(kick["sy"].get<std::string>());
                angles.push_back(std::atan2(sy, sx));
            }
            TearDown();
            SetUp();
        }
        auto [lo, hi] = std::minmax_element(angles.begin(), angles.end());
        return angles.empty() ? 0.0f : *hi - *lo;
    };
    EXPECT_LT(kickAngles(BotLevel::Hard), 0.02f);
    EXPECT_GT(kickAngles(BotLevel::Normal), 0.08f);
}

TEST_F(BotPlayerTest, NoLevelTakesTheOtherSidesKickOff) {
    for (BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        SCOPED_TRACE(app::NameOf(level));
        PlayBlue(level);  // red kicks the match off
        fake->ClearEmits();
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            ASSERT_FALSE(KickoffArea{RED}.Blocks(Me() * 1.001f)) << "frame " << i;
        }
        EXPECT_TRUE(Sent("disableLeftRight").empty());
        EXPECT_TRUE(Sent("throwBall").empty());
        EXPECT_TRUE(Sent("throwBallPass").empty());
        EXPECT_LT((Me() - Vec2{KickoffArea::kClearOfCircle + 0.6f, 0.0f}).Length(), 0.3f)
            << "waits in front of its own goal";
        // Red has touched the ball: now the bot goes for it.
        Deliver("disableLeftRight");
        for (int i = 0; i < 200 && Sent("throwBall").empty() && Sent("throwBallPass").empty(); ++i) {
            PlaceBall({-3.0f, 0.0f});  // within the easy level's range
            Frames(1);
        }
        EXPECT_FALSE(Sent("throwBall").empty() && Sent("throwBallPass").empty()) << "kicks once it may";
        TearDown();
        SetUp();
    }
}
