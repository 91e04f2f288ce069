#include <cmath>

#include "OnlineFixture.h"
#include "match/ClockAnimator.h"

using engine::Vec2;
using net::Json;

namespace {
// The player record part of a "gameData" wire text.
std::string PlayerPart(const std::string& wire) {
    auto start = wire.find("{\"player\":");
    auto end = wire.find(",\"ball\":");
    return start == std::string::npos || end == std::string::npos ? wire
                                                                  : wire.substr(start + 10, end - start - 10);
}
}  // namespace

TEST_F(OnlineTest, ReportsGoEveryFrameWhilePlayingWithTheOwnersTruncatedTime) {
    EnterMatch(TwoOnOne());
    Seconds(0.5);
    EXPECT_TRUE(Sent("gameData").empty());  // nothing before the start
    StartPlay();
    game().timer = 179.6f;
    fake->ClearEmits();
    Frames(3);
    auto reports = Sent("gameData");
    ASSERT_EQ(reports.size(), 3u);
    // Sent as the newest of a stream, which the connection never queues behind an unsent one.
    EXPECT_EQ(fake->LatestEvents(), (std::vector<std::string>{"gameData", "gameData", "gameData"}));
    EXPECT_EQ(PlayerPart(reports[0]), R"({"s":"me","vx":"0","vy":"0","px":"-2.2","py":"-0.718","t":179})");
    EXPECT_NE(reports[0].find(R"("ball":{"s":"ball","vx":"0","vy":"0","px":"0","py":"0"})"),
              std::string::npos)
        << reports[0];
}

TEST_F(OnlineTest, ClientsThatAreNotTheOwnerReportNoTimeUntilTheyBecomeIt) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    fake->ClearEmits();
    Frames(1);
    EXPECT_EQ(PlayerPart(Sent("gameData").at(0)).find("\"t\""), std::string::npos);
    Deliver("roomOwnerChanged", Json{{"id", "b1"}});
    EXPECT_FALSE(game().owner);
    Deliver("roomOwnerChanged", Json{{"id", "me"}});
    EXPECT_TRUE(game().owner);
    EXPECT_TRUE(ball().local);
    fake->ClearEmits();
    Frames(1);
    EXPECT_NE(PlayerPart(Sent("gameData").at(0)).find("\"t\":179"), std::string::npos)
        << Sent("gameData").at(0);
    // It now counts the clock down itself, from the last time it received.
    Deliver("time", Json{{"time", 90}});
    Seconds(1.0);
    EXPECT_NEAR(game().timer, 89.0f, 0.05f);
}

TEST_F(OnlineTest, RemoteDiscsFollowTheirReportsAndTheBallIsPulledTowardItsRecord) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    Deliver("OnGameData", Json::parse(R"({"data":[{"s":"b1","vx":"1","vy":"0","px":"3","py":"-0.718"},
        {"s":"ball","vx":"2","vy":"-1","px":"1","py":"0.5"}]})"));
    EXPECT_EQ(disc("b1")->syncPos, Vec2(3.0f, -0.718f));
    EXPECT_EQ(disc("b1")->syncVel, Vec2(1.0f, 0.0f));
    EXPECT_EQ(game().ballPosition, Vec2(1.0f, 0.5f));
    EXPECT_EQ(game().ballVelocity, Vec2(2.0f, -1.0f));
    // Velocity closes 12 % of the gap per step; the correction keeps going every step.
    Vec2 v0 = ballRb().velocity();
    Frames(1);
    Vec2 v1 = ballRb().velocity();
    EXPECT_GT(v1.x, v0.x);
    Seconds(1.0);
    EXPECT_NEAR(ballRb().velocity().x, 2.0f, 0.4f);
    EXPECT_NEAR(disc("b1")->rb->position().x, 3.0f, 0.3f);

    // A target outside the pitch is held at its bounds.
    Deliver("OnGameData",
            Json::parse(R"({"data":[{"s":"ball","vx":"500","vy":"-500","px":"40","py":"-40"}]})"));
    Frames(1);
    EXPECT_EQ(game().ballPosition, Vec2(11.8f, -6.68f));
    EXPECT_EQ(game().ballVelocity, Vec2(20.0f, -20.0f));
}

TEST_F(OnlineTest, MalformedRecordsAreSkippedOneByOneAndNeverReachABody) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    PlaceBall({0.0f, 0.0f});
    DeliverRaw("OnGameData", R"({"data":[
        {"s":"b1","vx":"NaN","vy":"0","px":"9","py":"9"},
        {"s":"b1","vx":"0","vy":"0","px":"Infinity","py":"9"},
        {"s":"b1","vx":"0","vy":"0","px":"9"},
        {"s":"b1","vx":0,"vy":0,"px":9,"py":9},
        {"s":"b1","vx":"0","vy":"0","px":"nine","py":"9"},
        {"s":"ball","vx":"1e400","vy":"0","px":"5","py":"5"},
        {"s":7,"vx":"0","vy":"0","px":"9","py":"9"},
        {"vx":"0","vy":"0","px":"9","py":"9"},
        {"s":"r2","vx":"0","vy":"0","px":"-4","py":"2","t":"12"},
        "text",
        null,
        {"s":"b1","vx":"0.5","vy":"0","px":"2.5","py":"-0.7"}
    ]})");
    EXPECT_EQ(disc("b1")->syncPos, Vec2(2.5f, -0.7f));   // only the last, good record
    EXPECT_EQ(disc("r2")->syncPos, Vec2(-4.42f, 2.0f));  // its record had a bad "t": not applied
    EXPECT_EQ(game().ballPosition, Vec2(0.0f, 0.0f));
    EXPECT_EQ(game().timer, 180.0f);
    Frames(5);
    EXPECT_TRUE(std::isfinite(ballRb().position().x) && std::isfinite(disc("b1")->rb->position().x));

    // Not a list, or no list at all: ignored. A huge list is applied only as far as the limit.
    DeliverRaw("OnGameData", R"({"data":{"s":"b1"}})");
    DeliverRaw("OnGameData", R"("data")");
    Json huge = Json::object();
    huge["data"] = Json::array();
    for (int i = 0; i < 10000; ++i)
        huge["data"].push_back(
            Json{{"s", "b1"}, {"vx", "0"}, {"vy", "0"}, {"px", std::to_string(i % 5)}, {"py", "0"}});
    Deliver("OnGameData", huge);
    EXPECT_EQ(disc("b1")->syncPos, Vec2(1.0f, 0.0f));  // record 31 of the first 32
}

TEST_F(OnlineTest, KicksAreAppliedOnlyWhenTheServerEchoesThem) {
    EnterMatch(TwoOnOne());
    StartPlay();
    Vec2 me = disc("me")->rb->position();
    PlaceBall(me + Vec2{0.6f, 0.0f});
    Frames(2);  // the disc's trigger notices the ball
    ASSERT_TRUE(disc("me")->ball);
    fake->ClearEmits();
    float reach = ballRb().position().x - disc("me")->rb->position().x;
    game().ShootBtn();
    EXPECT_EQ(sounds().lastPlayed(), Clip("kick"));
    auto kicks = Sent("throwBall");
    ASSERT_EQ(kicks.size(), 1u);
    Json sent = Json::parse(kicks[0].substr(2))[1];
    for (const char* k : {"vx", "vy", "px", "py", "sx", "sy"}) EXPECT_TRUE(sent[k].is_string()) << k;
    EXPECT_FLOAT_EQ(std::stof(sent["sx"].get<std::string>()), reach);
    Frames(10);
    EXPECT_LT(ballRb().velocity().Length(), 0.01f);  // without the echo the ball does not move

    Deliver("throwBall", sent);
    // Force (sx, sy) x 825 for one 0.02 s step on a 0.8 kg ball, then the drag of that step.
    float expected = reach * 825.0f / 0.8f * 0.02f / (1.0f + 1.2f * 0.02f);
    EXPECT_NEAR(ballRb().velocity().x, expected, 0.1f * expected);
    EXPECT_EQ(game().ballVelocity, Vec2(0.0f, 0.0f));  // the target is the state the kicker saw
}

TEST_F(OnlineTest, TwoEchoesInOnePollAreAppliedInServerOrder) {
    EnterMatch(TwoOnOne());
    StartPlay();
    const char* first = R"({"vx":"0","vy":"0","px":"1","py":"1","sx":"0.5","sy":"0"})";
    const char* second = R"({"vx":"0","vy":"0","px":"-1","py":"-1","sx":"0","sy":"0.5"})";
    ASSERT_TRUE(fake->InjectRaw("throwBall", first));
    ASSERT_TRUE(fake->InjectRaw("throwBallPass", second));
    Frames(1);
    // The last echo's state stands and both pushes go into the same step.
    EXPECT_EQ(game().ballPosition, Vec2(-1.0f, -1.0f));
    Vec2 v = ballRb().velocity();
    EXPECT_NEAR(v.x, 0.5f * 825.0f / 0.8f * 0.02f / 1.024f, 0.5f);
    EXPECT_NEAR(v.y, 0.5f * 440.0f / 0.8f * 0.02f / 1.024f, 0.5f);
    EXPECT_NEAR(ballRb().position().x, -1.0f + v.x * 0.02f, 0.05f);
    EXPECT_NEAR(ballRb().position().y, -1.0f + v.y * 0.02f, 0.05f);

    // A kick with a value that is not number text is dropped whole.
    Vec2 before = ballRb().position();
    DeliverRaw("throwBall", R"({"vx":"0","vy":"0","px":"5","py":"5","sx":"x","sy":"0"})");
    EXPECT_LT((ballRb().position() - before).Length(), 0.2f);
}

TEST_F(OnlineTest, OwnersGoalIsReportedOnceAndTheBannerEndsWithGoalFinish) {
    EnterMatch(TwoOnOne());
    StartPlay();
    PlaceBall({11.3f, 0.0f}, {8.0f, 0.0f});
    game().ballVelocity = {8.0f, 0.0f};
    Frames(10);
    ASSERT_EQ(Sent("goal"), std::vector<std::string>{R"(42["goal",{"side":"0"}])"});
    EXPECT_EQ(game().status, Game::Status::GOAL);
    EXPECT_EQ(game().redGoal, 0);  // the score waits for the echo
    game().Goal(1);                // a second report before the reset is refused
    EXPECT_EQ(Sent("goal").size(), 1u);

    Deliver("goal", Json{{"side", "0"}});
    EXPECT_EQ(game().redGoal, 1);
    EXPECT_EQ(Label("redGoalText"), "1");
    EXPECT_EQ(sounds().lastPlayed(), Clip("goal-positive"));
    EXPECT_FALSE(Shown("leftStart"));
    EXPECT_TRUE(Shown("rightStart"));  // blue conceded: blue kicks off
    Seconds(1.0);
    EXPECT_NEAR(Find("goalImg")->rect.anchoredPosition.x, 0.0f, 1.0f);
    Seconds(1.5);
    EXPECT_TRUE(Sent("goalFinish").empty());
    Seconds(0.15);
    EXPECT_EQ(Sent("goalFinish"), std::vector<std::string>{R"(42["goalFinish"])"});

    Deliver("goalFinish");
    EXPECT_EQ(game().status, Game::Status::PLAYING);
    EXPECT_FALSE(game().goal);
    EXPECT_FALSE(ball().goal);
    EXPECT_EQ(Find("goalImg")->rect.anchoredPosition, Vec2(1920.0f, 0.0f));
    EXPECT_LT((ballRb().position() - ball().startPos).Length(), 0.05f);
    EXPECT_LT((disc("me")->rb->position() - Vec2{-2.2f, -0.718f}).Length(), 0.1f);

    // The kick-off is blue's: a touch of this red disc does not end it; blue's first touch, echoed, does.
    game().DisableLeftRightStart();
    EXPECT_TRUE(Sent("disableLeftRight").empty());
    Deliver("disableLeftRight");
    EXPECT_FALSE(Shown("rightStart"));
    EXPECT_FALSE(game().kickOff());
    game().DisableLeftRightStart();
    EXPECT_TRUE(Sent("disableLeftRight").empty());
}

TEST_F(OnlineTest, NewOwnerDecidesGoalsAndEndsABannerThatFinishesAfterTheChange) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    // Not the owner: the ball entering a goal reports nothing.
    PlaceBall({11.3f, 0.0f}, {8.0f, 0.0f});
    game().ballVelocity = {8.0f, 0.0f};
    Frames(10);
    EXPECT_TRUE(Sent("goal").empty());
    EXPECT_TRUE(ball().goal);

    Deliver("goal", Json{{"side", "1"}});  // the old owner's goal
    EXPECT_EQ(sounds().lastPlayed(), Clip("goal-negative"));
    EXPECT_TRUE(Shown("leftStart"));
    Seconds(1.0);
    Deliver("roomOwnerChanged", Json{{"id", "me"}});
    Seconds(1.7);
    EXPECT_EQ(Sent("goalFinish"), std::vector<std::string>{R"(42["goalFinish"])"});
    Deliver("goalFinish");
    EXPECT_EQ(game().status, Game::Status::PLAYING);

    // Its own ball now reports the next goal.
    PlaceBall({-11.3f, 0.0f}, {-8.0f, 0.0f});
    game().ballVelocity = {-8.0f, 0.0f};
    Frames(10);
    EXPECT_EQ(Sent("goal"), std::vector<std::string>{R"(42["goal",{"side":"1"}])"});
}

TEST_F(OnlineTest, BadGoalAndTimeUpMessagesChangeNothing) {
    EnterMatch(TwoOnOne());
    StartPlay();
    for (const char* bad : {R"({"side":"2"})", R"({"side":0})", R"({})"}) DeliverRaw("goal", bad);
    EXPECT_EQ(game().redGoal + game().blueGoal, 0);
    EXPECT_EQ(game().status, Game::Status::PLAYING);
    for (const char* bad :
         {R"({"status":"3","redGoal":"1","blueGoal":"0"})", R"({"data":{"status":"3"}})", R"({})"})
        DeliverRaw("timeUp", bad);
    EXPECT_EQ(game().status, Game::Status::PLAYING);
    EXPECT_NE(game().timer, 0.0f);
}

TEST_F(OnlineTest, GoalDuringFinishOnlyUpdatesTheScore) {
    EnterMatch(TwoOnOne());
    StartPlay();
    DeliverRaw("timeUp", R"({"data":{"status":"3","redGoal":"0","blueGoal":"0"}})");
    int played = sounds().playCount();
    Deliver("goal", Json{{"side", "1"}});
    EXPECT_EQ(Label("blueGoalText"), "1");
    EXPECT_EQ(game().status, Game::Status::FINISH);
    EXPECT_EQ(sounds().playCount(), played);
    Seconds(3.0);
    EXPECT_TRUE(Sent("goalFinish").empty());
    EXPECT_EQ(Find("goalImg")->rect.anchoredPosition, Vec2(1920.0f, 0.0f));
}

TEST_F(OnlineTest, GoldenGoalStatusShowsNoResultAndStopsReports) {
    EnterMatch(TwoOnOne());
    StartPlay();
    DeliverRaw("timeUp", R"({"data":{"status":"4","redGoal":"1","blueGoal":"1"}})");
    EXPECT_EQ(game().status, Game::Status::GOLDGOAL);
    EXPECT_EQ(Label("timerText"), "00 : 00");
    EXPECT_EQ(Label("redGoalText"), "1");
    EXPECT_EQ(Find("timerText")->GetComponent<ClockAnimator>()->state(), "Timer");
    fake->ClearEmits();
    Seconds(4.0);
    for (const char* screen : {"WinScreen", "LoseScreen", "DrawScreen"})
        EXPECT_FALSE(Shown(screen)) << screen;
    EXPECT_TRUE(Sent("gameData").empty());
    EXPECT_TRUE(Sent("timeUp").empty());
}

// On the online pitch only the own disc records the ball, asks to hide the kick-off marker when it
// reaches it during play and shoots on the space key, through the server; the posts make no sound.
TEST_F(OnlineTest, OnlyTheOwnDiscRecordsTheBallAndShootsWithSpaceAndThePostsAreSilent) {
    EnterMatch(TwoOnOne());
    StartPlay();
    fake->ClearEmits();
    PlaceBall(disc("r2")->rb->position() + Vec2{0.75f, 0.0f});  // in its trigger area, not touching it
    Frames(2);
    EXPECT_FALSE(disc("r2")->ball);
    EXPECT_TRUE(Sent("disableLeftRight").empty());

    PlaceBall(disc("me")->rb->position() + Vec2{0.75f, 0.0f});
    Frames(2);
    ASSERT_TRUE(disc("me")->ball);
    EXPECT_EQ(Sent("disableLeftRight").size(), 1u);  // red's kick-off marker is shown at the start
    app->input().PressKey(engine::Key::Space);
    Frames(1);
    app->input().ReleaseKey(engine::Key::Space);
    EXPECT_EQ(Sent("throwBall").size(), 1u);
    EXPECT_EQ(sounds().lastPlayed(), Clip("kick"));

    int played = sounds().playCount();
    PlaceBall({9.5f, 1.6f}, {10.0f, 0.0f});
    float slowest = 10.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        slowest = std::min(slowest, ballRb().velocity().x);
    }
    EXPECT_LT(slowest, 0.0f) << "the ball hit the post";
    EXPECT_EQ(sounds().playCount(), played);
}

// At 60 frames a second with 50 physics steps, one frame in six runs no step. When play starts or goes on
// after a goal in such a frame, the report it sends must already hold the bodies as they are then, not
// as they were when the last step refreshed it (the ball in the goal, or the "0" texts of the start).
TEST_F(OnlineTest, TheFirstReportAfterTheStartOrAGoalHoldsTheBodiesOfThatMoment) {
    auto lastReport = [&] {
        auto reports = Sent("gameData");
        return reports.empty() ? Json() : Json::parse(reports.back().substr(2))[1];
    };
    EnterMatch(TwoOnOne());
    Deliver("allPlayerReady");
    // Frames of exactly one physics step each until the countdown ends; the frame after it has none.
    for (int i = 0; i < 200 && game().status != Game::Status::PLAYING; ++i) Frames(1);
    ASSERT_EQ(game().status, Game::Status::PLAYING);
    fake->ClearEmits();
    app->Frame(0.005f);
    Json start = lastReport();
    ASSERT_TRUE(start.is_object()) << "a report went out";
    EXPECT_EQ(start["player"]["px"], "-2.2");
    EXPECT_EQ(start["player"]["py"], "-0.718");

    Deliver("disableLeftRight");
    PlaceBall({11.3f, 0.0f}, {8.0f, 0.0f});
    Frames(5);
    ASSERT_EQ(game().status, Game::Status::GOAL);
    Deliver("goal", Json{{"side", "0"}});
    Seconds(3.0);
    fake->ClearEmits();
    fake->Inject("goalFinish");
    app->Frame(0.01f);  // 0.005 s were left over from the short frame: this one has no physics step either
    Json after = lastReport();
    ASSERT_TRUE(after.is_object()) << "a report went out";
    EXPECT_EQ(after["ball"]["px"], "0");
    EXPECT_EQ(after["ball"]["py"], "0");
    EXPECT_EQ(after["player"]["px"], "-2.2");
}
