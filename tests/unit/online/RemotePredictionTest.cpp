// Remote prediction: the age of relayed reports timed from the echoes of the own record, the target a
// remote disc follows (its report advanced by that age, for at most a short horizon past arrival, along
// an arc when the reports turn), the jump when it is far off, and the default following left exactly as it
// was.
#include <cmath>
#include <set>

#include "OnlineFixture.h"
#include "engine/Joystick.h"
#include "match/RemoteFollow.h"
#include "match/ReportAge.h"
#include "net/Json.h"

using engine::Vec2;
using net::Json;

namespace {

TEST(ReportAge, TimesTheFirstEchoOfEachReportFromItsFirstSending) {
    struct Event {
        bool echo;  // false: sent
        std::uint64_t texts;
        double at;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        double age;
        int samples;
    };
    const double w = ReportAge::kWeight;
    const std::vector<Case> cases = {
        {"one report and its echo", {{false, 1, 0.0}, {true, 1, 0.25}}, 0.25, 1},
        {"a disc standing still: timed from the first of its same reports",
         {{false, 1, 0.0}, {false, 1, 0.02}, {false, 1, 0.04}, {true, 1, 0.3}},
         0.3,
         1},
        {"the same report relayed again is no new sample",
         {{false, 1, 0.0}, {false, 2, 0.02}, {true, 1, 0.2}, {true, 1, 0.233}},
         0.2,
         1},
        {"an echo older than one already timed is stale",
         {{false, 1, 0.0}, {false, 2, 0.1}, {true, 2, 0.35}, {true, 1, 0.4}},
         0.25,
         1},
        {"texts never sent, or none at all", {{false, 1, 0.0}, {true, 9, 0.2}, {true, 0, 0.2}}, 0.0, 0},
        {"later samples are smoothed",
         {{false, 1, 0.0}, {true, 1, 0.2}, {false, 2, 0.5}, {true, 2, 0.8}},
         0.2 + (0.3 - 0.2) * w,
         2},
        {"an echo past the longest wait is no sample",
         {{false, 1, 0.0}, {true, 1, ReportAge::kLongest + 0.1}},
         0.0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportAge age;
        for (const Event& e : c.events) e.echo ? age.Echoed(e.texts, e.at) : age.Sent(e.texts, e.at);
        EXPECT_NEAR(age.seconds(), c.age, 1e-9);
        EXPECT_EQ(age.samples(), c.samples);
    }

    // A report pushed out of the remembered ones by newer ones has no echo to time any more.
    ReportAge age;
    for (std::uint64_t k = 1; k <= ReportAge::kRemembered + 1; ++k)
        age.Sent(k, 0.01 * static_cast<double>(k));
    age.Echoed(1, 0.9);
    EXPECT_EQ(age.samples(), 0);
    age.Echoed(2, 0.9);
    EXPECT_EQ(age.samples(), 1);
}

TEST(ReportAge, TextsOfARecordAreItsFourMotionTexts) {
    Json a = Json::parse(R"({"s":"me","vx":"0","vy":"0","px":"-2.2","py":"1"})");
    Json sameValueOtherForm = Json::parse(R"({"s":"me","vx":"0","vy":"0","px":"-2.20","py":"1"})");
    Json withTime = Json::parse(R"({"s":"me","vx":"0","vy":"0","px":"-2.2","py":"1","t":170})");
    Json shifted = Json::parse(R"({"s":"me","vx":"0","vy":"0","px":"-2.","py":"21"})");
    EXPECT_NE(ReportAge::TextsOf(a), 0u);
    EXPECT_NE(ReportAge::TextsOf(a), ReportAge::TextsOf(sameValueOtherForm));
    EXPECT_NE(ReportAge::TextsOf(a), ReportAge::TextsOf(shifted));
    EXPECT_EQ(ReportAge::TextsOf(a), ReportAge::TextsOf(withTime));
    EXPECT_EQ(ReportAge::TextsOf(Json::parse(R"({"s":"me","vx":"0","vy":"0","px":"1"})")), 0u);
    EXPECT_EQ(ReportAge::TextsOf(Json::parse(R"({"s":"me","vx":0,"vy":"0","px":"1","py":"1"})")), 0u);
}

TEST(RemoteFollow, TargetIsTheReportAdvancedByItsAgeAndAtMostTheHorizonPastArrival) {
    using remotefollow::kHorizon, remotefollow::kLongestAge;
    struct Case {
        float age, since, ahead;  // seconds; `ahead`: how far along the velocity the target is
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},
        {0.25f, 0.0f, 0.25f},
        {0.25f, 0.06f, 0.31f},
        {0.25f, 5.0f, 0.25f + kHorizon},  // no newer report: it stops a short way on
        {3.0f, 0.0f, kLongestAge},
        {-1.0f, -1.0f, 0.0f},
    };
    const Vec2 p{1.0f, -2.0f}, v{4.0f, -2.0f};
    for (const Case& c : cases) {
        auto t = remotefollow::TargetOf(p, v, c.age, c.since);
        EXPECT_NEAR(t.position.x, p.x + v.x * c.ahead, 1e-5f) << c.age << " " << c.since;
        EXPECT_NEAR(t.position.y, p.y + v.y * c.ahead, 1e-5f) << c.age << " " << c.since;
        // Past the horizon the target stands.
        EXPECT_EQ(t.velocity, c.since < kHorizon ? v : Vec2{}) << c.age << " " << c.since;
    }
}

TEST(RemoteFollow, TurnRateComesFromTheDirectionsOfTwoReportsAndOnlyFromMovingOnes) {
    const float quarter = 1.5707963f;
    struct Case {
        const char* what;
        Vec2 earlier, later;
        float seconds, rate;
    };
    const Case cases[] = {
        {"straight on", {4.0f, 0.0f}, {4.0f, 0.0f}, 0.1f, 0.0f},
        {"a quarter turn to the left", {4.0f, 0.0f}, {0.0f, 4.0f}, 0.25f, quarter / 0.25f},
        {"a quarter turn to the right", {0.0f, 4.0f}, {4.0f, 0.0f}, 0.25f, -quarter / 0.25f},
        {"slower but the same way", {4.0f, 4.0f}, {2.0f, 2.0f}, 0.1f, 0.0f},
        {"from a stand", {0.0f, 0.0f}, {0.0f, 4.0f}, 0.1f, 0.0f},
        {"to a stand", {4.0f, 0.0f}, {0.1f, 0.3f}, 0.1f, 0.0f},
        {"no time between them", {4.0f, 0.0f}, {0.0f, 4.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(remotefollow::TurnRate(c.earlier, c.later, c.seconds), c.rate, 1e-4f) << c.what;
}

TEST(RemoteFollow, ATurningDiscIsAdvancedAlongAnArcTurnedByAShareOfItsRateAndNoFarther) {
    using remotefollow::kLongestTurn, remotefollow::kTurnShare;
    struct Case {
        float rate;  // radians a second, as reported
        float turn;  // how far the target's velocity is turned, radians
    };
    const float age = 0.25f;
    const Case cases[] = {
        {3.0f, 3.0f * kTurnShare * age},
        {-3.0f, -3.0f * kTurnShare * age},
        {40.0f, kLongestTurn},
        {-40.0f, -kLongestTurn},
    };
    const Vec2 p{1.0f, -2.0f}, v{4.0f, -2.0f};
    for (const Case& c : cases) {
        auto t = remotefollow::TargetOf(p, v, age, 0.0f, c.rate);
        // The path of a velocity turning steadily through `turn`, summed in small steps.
        Vec2 at = p;
        const int n = 1000;
        for (int i = 0; i < n; ++i) {
            float a = c.turn * (static_cast<float>(i) + 0.5f) / n;
            at = at + Vec2{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)} *
                          (age / n);
        }
        EXPECT_NEAR(t.position.x, at.x, 1e-3f) << c.rate;
        EXPECT_NEAR(t.position.y, at.y, 1e-3f) << c.rate;
        EXPECT_NEAR(t.velocity.Length(), v.Length(), 1e-4f) << c.rate;
        EXPECT_NEAR(std::atan2(t.velocity.y, t.velocity.x) - std::atan2(v.y, v.x), c.turn, 1e-4f) << c.rate;
    }
}

TEST(RemoteFollow, MovesAtTheTargetsPaceClosesTheGapByShiftsAndJumpsOnlyWhenFarOff) {
    using remotefollow::Follow, remotefollow::Target;
    const float dt = 0.02f, limit = 8.0f;
    // On its moving target it keeps the target's pace and is not shifted.
    auto on = Follow({1.0f, 1.0f}, Target{Vec2{1.0f, 1.0f} + Vec2{4.0f, 0.0f} * dt, {4.0f, 0.0f}}, dt, limit);
    EXPECT_FALSE(on.snapped);
    EXPECT_NEAR((on.position - Vec2{1.0f, 1.0f}).Length(), 0.0f, 1e-6f);
    EXPECT_EQ(on.velocity, Vec2(4.0f, 0.0f));
    // Behind it, a share of the gap is closed by a shift, never more than the catch-up speed allows.
    auto behind = Follow({0.0f, 0.0f}, Target{{0.3f, 0.0f}, {}}, dt, limit);
    EXPECT_NEAR(behind.position.x, 0.3f * remotefollow::kGain * dt, 1e-5f);
    EXPECT_EQ(behind.velocity, Vec2(0.0f, 0.0f));
    auto far = Follow({0.0f, 0.0f}, Target{{0.0f, -2.9f}, {0.0f, 4.0f}}, dt, limit);
    EXPECT_FALSE(far.snapped);
    EXPECT_NEAR(far.position.y, -remotefollow::kCatchUpSpeed * dt, 1e-5f);
    EXPECT_EQ(far.velocity, Vec2(0.0f, 4.0f));
    // Never faster than the limit per axis, whatever the report says.
    EXPECT_EQ(Follow({0.0f, 0.0f}, Target{{0.1f, 0.0f}, {20.0f, -9.0f}}, dt, limit).velocity,
              Vec2(8.0f, -8.0f));
    // Beyond the snap distance it is put on the target.
    auto jump =
        Follow({0.0f, 0.0f}, Target{{remotefollow::kSnapDistance + 0.01f, 0.0f}, {1.0f, 1.0f}}, dt, limit);
    EXPECT_TRUE(jump.snapped);
    EXPECT_EQ(jump.position, Vec2(remotefollow::kSnapDistance + 0.01f, 0.0f));
    EXPECT_EQ(jump.velocity, Vec2(1.0f, 1.0f));
}

// The player record of the `k`-th "gameData" from the end.
Json PlayerRecord(const std::vector<std::string>& reports, size_t fromEnd = 0) {
    return Json::parse(reports.at(reports.size() - 1 - fromEnd).substr(2))[1]["player"];
}

class RemotePredictionTest : public OnlineTest {
  protected:
    void TearDown() override {
        Game::SetRemotePrediction(false);
        OnlineTest::TearDown();
    }
    // Plays `mode`'s match from its start, this client ("me") not the owner, the kick-off taken so that
    // blue's disc may go anywhere.
    void Play(bool prediction) {
        Game::SetRemotePrediction(prediction);
        EnterMatch(TwoOnOne("r2"));
        StartPlay();
        Deliver("disableLeftRight");
    }
    // Echoes the own newest report back `frames` frames after it went out; the age sampled is counted
    // from the first of the identical reports it ends.
    double EchoOwnReportAfter(int frames) {
        fake->ClearEmits();
        Frames(1);
        auto reports = Sent("gameData");
        Json own = PlayerRecord(reports);
        Frames(frames - 1);
        Deliver("OnGameData", Json{{"data", Json::array({own})}});
        return 0.02 * frames;
    }
};

}  // namespace

TEST_F(RemotePredictionTest, AStillDiscsReportsChangeFormButNeitherValueNorKindsOnlyWithPrediction) {
    for (bool prediction : {false, true}) {
        SCOPED_TRACE(prediction ? "prediction" : "default");
        Play(prediction);
        fake->ClearEmits();
        Seconds(1.0);
        auto reports = Sent("gameData");
        ASSERT_EQ(reports.size(), 50u);
        std::set<std::string> forms;
        for (size_t k = 0; k < reports.size(); ++k) {
            Json player = PlayerRecord(reports, k);
            // Keys in their order, texts all, the value the same.
            std::string keys;
            for (auto it = player.begin(); it != player.end(); ++it) keys += it.key() + ",";
            EXPECT_EQ(keys, "s,vx,vy,px,py,");
            ASSERT_TRUE(player["px"].is_string());
            EXPECT_EQ(net::ParseFloat(player["px"].get<std::string>()), -2.2f);
            EXPECT_EQ(player["vx"], "0");
            forms.insert(player["px"].get<std::string>());
        }
        if (prediction)
            EXPECT_EQ(forms, (std::set<std::string>{"-2.2", "-2.20", "-2.200", "-2.2000", "-2.20000",
                                                    "-2.200000", "-2.2000000", "-2.20000000"}));
        else
            EXPECT_EQ(forms, std::set<std::string>{"-2.2"});
        app->scenes().LoadScene("Menu");
        Frames(2);
    }
}

TEST_F(RemotePredictionTest, ARemoteDiscFollowsItsReportAdvancedByTheAgeOfTheOwnEcho) {
    Play(true);
    // The own disc runs, so each report's texts are new and the echo is timed from it exactly.
    ASSERT_TRUE(engine::Joystick::Find());
    engine::Joystick::Find()->SetOverride({0.0f, 1.0f});
    Frames(3);
    // The state in a report is a physics step older than its sending.
    double age = EchoOwnReportAfter(12) + 0.02;
    ASSERT_NEAR(game().reportAge(), age, 1e-4);

    // b1 runs right at 4 units a second: its copy goes on to where the report says it is now.
    Deliver("OnGameData", Json::parse(R"({"data":[{"s":"b1","vx":"4","vy":"0","px":"0","py":"-0.718"}]})"));
    Seconds(0.6);
    float ahead = static_cast<float>(age) + remotefollow::kHorizon;  // no newer report came
    EXPECT_NEAR(disc("b1")->rb->position().x, 4.0f * ahead, 0.02f);
    EXPECT_NEAR(disc("b1")->rb->position().y, -0.718f, 0.02f);
    EXPECT_NEAR(disc("b1")->rb->velocity().x, 0.0f, 0.05f);  // past the horizon it stands there

    // It stops: the copy comes back onto the spot without a jump.
    Deliver("OnGameData", Json::parse(R"({"data":[{"s":"b1","vx":"0","vy":"0","px":"0.5","py":"-0.718"}]})"));
    float farthest = 0.0f;
    Vec2 last = disc("b1")->rb->position();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        Vec2 now = disc("b1")->rb->position();
        farthest = std::max(farthest, (now - last).Length());
        last = now;
    }
    EXPECT_NEAR(last.x, 0.5f, 0.02f);
    EXPECT_LE(farthest, (remotefollow::kCatchUpSpeed + 0.01f) * 0.02f);  // no jump

    // A report far off is jumped to in one step.
    Deliver("OnGameData", Json::parse(R"({"data":[{"s":"b1","vx":"0","vy":"0","px":"-6","py":"3"}]})"));
    EXPECT_LT((disc("b1")->rb->position() - Vec2{-6.0f, 3.0f}).Length(), 0.01f);

    // After a goal every disc starts again from its spot, standing.
    Deliver("OnGameData", Json::parse(R"({"data":[{"s":"b1","vx":"4","vy":"4","px":"-6","py":"3"}]})"));
    Deliver("goalFinish");
    Seconds(0.5);
    EXPECT_LT((disc("b1")->rb->position() - disc("b1")->startPos).Length(), 0.01f);
}

TEST_F(RemotePredictionTest, AFarReportIsClosedAtJoystickSpeedByDefaultAndJumpedToWithPrediction) {
    for (bool prediction : {false, true}) {
        SCOPED_TRACE(prediction ? "prediction" : "default");
        Play(prediction);
        Vec2 start = disc("b1")->rb->position();
        Deliver("OnGameData",
                Json::parse(R"({"data":[{"s":"b1","vx":"0","vy":"0","px":"-7.8","py":"-0.718"}]})"));
        Vec2 moved = disc("b1")->rb->position() - start;
        if (prediction) {
            EXPECT_NEAR(moved.x, -10.0f, 0.01f);  // far off: put there at once
        } else {
            EXPECT_NEAR(moved.Length(), Constants::JOYSTICK_SPEED * 0.02f, 1e-4f);
            EXPECT_EQ(game().reportAge(), 0.0f);
        }
        app->scenes().LoadScene("Menu");
        Frames(2);
    }
}

TEST_F(RemotePredictionTest, AnAdvancedReportStillNeverTakesACopyOffThePitchOrPastTwiceADisc) {
    Play(true);
    EchoOwnReportAfter(15);
    ASSERT_GT(game().reportAge(), 0.2f);
    float fastest = 0.0f;
    for (int i = 0; i < 100; ++i) {  // two seconds of a report that would make a projectile of it
        DeliverRaw("OnGameData", R"({"data":[{"s":"b1","vx":"90","vy":"-90","px":"11","py":"-7"}]})");
        fastest = std::max(fastest, disc("b1")->rb->velocity().Length());
    }
    EXPECT_EQ(disc("b1")->syncVel, Vec2(8.0f, -8.0f));
    EXPECT_LE(fastest, std::hypot(8.0f, 8.0f) + 0.01f);
    Vec2 at = disc("b1")->rb->position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_NEAR(at.x, Player::kBoundX, 0.01f);
    EXPECT_NEAR(at.y, -Player::kBoundY, 0.01f);
}

TEST_F(RemotePredictionTest, ACopyOfATurningDiscTurnsOnAheadOfItsLastReport) {
    Play(true);
    ASSERT_TRUE(engine::Joystick::Find());
    engine::Joystick::Find()->SetOverride({0.0f, 1.0f});
    Frames(3);
    double age = EchoOwnReportAfter(12) + 0.02;
    // b1 turns left at 2.5 radians a second: a report every two steps (its arrival's and one more), each
    // 0.1 radians on.
    const float rate = 2.5f;
    float angle = 0.0f;
    for (int i = 0; i < 5; ++i) {
        angle = 0.1f * static_cast<float>(i);
        Json record{{"s", "b1"},
                    {"vx", std::to_string(4.0f * std::cos(angle))},
                    {"vy", std::to_string(4.0f * std::sin(angle))},
                    {"px", std::to_string(0.16f * static_cast<float>(i))},
                    {"py", "-0.718"}};
        Deliver("OnGameData", Json{{"data", Json::array({record})}});
        Frames(1);
    }
    // Its copy runs the way the disc goes now, past the last report's direction: the report is its age
    // and a step old.
    Vec2 v = disc("b1")->rb->velocity();
    float ahead = std::min(rate * remotefollow::kTurnShare * static_cast<float>(age + 0.02),
                           remotefollow::kLongestTurn);
    EXPECT_NEAR(std::atan2(v.y, v.x), angle + ahead, 0.03f);
    EXPECT_NEAR(v.Length(), 4.0f, 0.01f);
}
