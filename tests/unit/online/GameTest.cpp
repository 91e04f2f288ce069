/*
 * Plays online matches against a fake connection and checks both what the player would see and
 * what goes out to the server. A test opens a match with EnterMatch, usually gets past the
 * countdown with StartPlay, feeds in server events with Deliver and lets time run with Frames or
 * Seconds. It then reads the match state, the scene objects and the frames the fake client
 * recorded. Order matters: stored preferences must be set before EnterMatch, and ClearEmits must
 * come just before the step whose frames are checked. The room's owner runs the match clock, while
 * the other clients take it from messages, so several tests choose the owner on purpose.
 */
#include "OnlineFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <cmath>

using engine::Vec2;
using net::Json;

TEST_F(OnlineTest, FirstFrameSpawnsEveryMemberAtItsSideAndReportsReady) {
    EnterMatch(TwoOnOne());
    ASSERT_EQ(game().players.size(), 3u);
    EXPECT_EQ(game().redPlayers.size(), 2u);
    EXPECT_EQ(game().bluePlayers.size(), 1u);
    struct Expect {
        const char* sid;
        Vec2 pos;
        bool red;
        bool local;
        const char* skin;
    } expected[] = {{"me", {-2.2f, -0.718f}, true, true, "discs/disc4"},
                    {"r2", {-4.42f, 2.0f}, true, false, "discs/disc2"},
                    {"b1", {2.2f, -0.718f}, false, false, "discs/disc3"}};
    // The skin follows the member's "d" in the room record: "me" has "4" and so wears disc4, "b1"
    // has "3" and wears disc3. No disc may move yet, the local one included, because the countdown
    // has not run.
    for (const Expect& e : expected) {
        Player* p = disc(e.sid);
        ASSERT_TRUE(p) << e.sid;
        EXPECT_NEAR(p->gameObject().position().x, e.pos.x, 1e-4) << e.sid;
        EXPECT_NEAR(p->gameObject().position().y, e.pos.y, 1e-4) << e.sid;
        EXPECT_EQ(p->isLocal, e.local) << e.sid;
        EXPECT_EQ(p->gameObject().Find("RedMarker")->activeSelf(), e.red) << e.sid;
        EXPECT_EQ(p->gameObject().Find("BlueMarker")->activeSelf(), !e.red) << e.sid;
        EXPECT_EQ(p->gameObject().GetComponent<engine::SpriteRenderer>()->sprite->name, e.skin) << e.sid;
        EXPECT_FALSE(p->canMove) << e.sid;
    }
    EXPECT_EQ(game().myPlayer.get(), disc("me"));
    EXPECT_EQ(game().mySide, 0);
    EXPECT_TRUE(game().owner);
    EXPECT_TRUE(ball().local);
    EXPECT_EQ(Label("timerText"), "03 : 00");
    EXPECT_EQ(Label("NameLabel-b1"), "<none>");  // the label is the plate; its text is below it
    EXPECT_EQ(Find("NameLabel-b1")->FindDeep("nameText")->GetComponent<engine::Text>()->text, "ayse");
    EXPECT_EQ(Sent("playerReady"), std::vector<std::string>{R"(42["playerReady",{"r":"room1"}])"});
    EXPECT_EQ(game().status, Game::Status::NONE);
    for (const std::string& event : Game::HandledEvents()) EXPECT_TRUE(fake->HasHandler(event)) << event;
}

TEST_F(OnlineTest, BlueMemberThatIsNotTheOwnerGetsSideOneAndNoBallAuthority) {
    // The third argument names the owner, here "r1". "me" stands second in the blue list and so
    // gets the second place, x = 4.42, the mirror of red's second place at -4.42.
    EnterMatch(Room({Entry("r1", "veli")}, {Entry("b1", "ayse"), Entry("me", "ali")}, "r1"), "blue");
    EXPECT_EQ(game().mySide, 1);
    EXPECT_FALSE(game().owner);
    EXPECT_FALSE(ball().local);
    ASSERT_TRUE(disc("me"));
    EXPECT_NEAR(disc("me")->gameObject().position().x, 4.42f, 1e-4);  // the second blue place
    EXPECT_TRUE(disc("me")->isLocal);
    EXPECT_FALSE(disc("b1")->isLocal);
}

TEST_F(OnlineTest, HandshakeStartsOnTheServersAllReadyEvenWhenTheAllReadyAnswerWasMissed) {
    EnterMatch(TwoOnOne());
    Deliver(
        "playerReady",
        Json::parse(R"({"room":{"n":"room1","u":[{"id":"me","s":"ready"},{"id":"r2","s":"notReady"}]}})"));
    EXPECT_TRUE(Sent("allPlayerReady").empty());
    // The answer in which everyone was ready never arrives here; the server's event still starts play.
    Deliver("allPlayerReady");
    // Taking the server's event must not send the same event back. This client sends it only as
    // its answer to a "playerReady" whose room lists everyone as ready, which the end of this test
    // covers.
    EXPECT_TRUE(Sent("allPlayerReady").empty());
    EXPECT_EQ(sounds().lastPlayed(), Clip("whistle"));
    engine::Camera* cam = Find("MatchCamera")->GetComponent<engine::Camera>();
    // The camera is caught in mid-zoom at 1.5 s and must be done by 3.02 s. Only when it is done
    // do the status turn to PLAYING and the discs become movable.
    Seconds(1.5);
    EXPECT_GT(cam->orthographicSize, 5.0f);
    EXPECT_LT(cam->orthographicSize, 10.0f);
    EXPECT_EQ(game().status, Game::Status::NONE);
    EXPECT_FALSE(disc("me")->canMove);
    Seconds(1.52);
    EXPECT_EQ(cam->orthographicSize, 5.0f);
    EXPECT_EQ(game().status, Game::Status::PLAYING);
    EXPECT_TRUE(disc("me")->canMove);

    // A client that sees everyone ready answers with "allPlayerReady", without a payload.
    Deliver("playerReady",
            Json::parse(R"({"room":{"n":"room1","u":[{"id":"me","s":"ready"},{"id":"r2","s":"ready"}]}})"));
    EXPECT_EQ(Sent("allPlayerReady"), std::vector<std::string>{R"(42["allPlayerReady"])"});
}

TEST_F(OnlineTest, OwnersClockCountsDownOnlyWhilePlayingAndEndsTheMatchTheFrameAfterZero) {
    EnterMatch(TwoOnOne());
    Seconds(1.0);
    EXPECT_EQ(game().timer, 180.0f);  // still before the start
    StartPlay();
    // Read after StartPlay and not assumed to be 180, so the check below measures just the one
    // second that follows.
    float started = game().timer;
    Seconds(1.0);
    EXPECT_NEAR(game().timer, started - 1.0f, 1e-3f);

    // Less than one 0.02 s frame, so the next frame uses up the clock. That frame only shows zero;
    // the match ends and "timeUp" goes out in the one after it, so the player sees "00 : 00" while
    // still playing.
    game().timer = 0.01f;
    fake->ClearEmits();
    Frames(1);
    EXPECT_EQ(Label("timerText"), "00 : 00");
    EXPECT_EQ(game().status, Game::Status::PLAYING);
    EXPECT_TRUE(Sent("timeUp").empty());
    Frames(1);
    EXPECT_EQ(game().status, Game::Status::FINISH);
    EXPECT_EQ(game().timer, 0.0f);
    EXPECT_EQ(Sent("timeUp"),
              std::vector<std::string>{R"(42["timeUp",{"status":"3","redGoal":"0","blueGoal":"0"}])"});
    // Compared with a count and not with zero, since the last frame of play may have sent a report
    // after ClearEmits.
    size_t reports = Sent("gameData").size();
    Frames(10);
    EXPECT_EQ(Sent("gameData").size(), reports);  // nothing is sent once finished
}

TEST_F(OnlineTest, OtherClientsTakeTheClockFromTheOwnerAndNeverCountThemselves) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    Seconds(1.0);
    // A full second of play leaves the clock at 180 because "r2" owns the room. It moves only when
    // a message brings a time: "t" in a report, here 75 = 1 * 60 + 15, or the "time" event.
    EXPECT_EQ(game().timer, 180.0f);
    Deliver("OnGameData",
            Json::parse(R"({"data":[{"s":"r2","vx":"0","vy":"0","px":"-4.42","py":"2","t":75}]})"));
    EXPECT_EQ(game().timer, 75.0f);
    EXPECT_EQ(Label("timerText"), "01 : 15");
    Deliver("time", Json{{"time", 20}});
    EXPECT_EQ(Label("timerText"), "00 : 20");
    // A "time" without a number changes nothing.
    Deliver("time", Json{{"time", "soon"}});
    EXPECT_EQ(game().timer, 20.0f);
    // The clock is held to a whole match: a hostile or broken time never widens its label.
    struct Case {
        double time;
        const char* shown;
    } cases[] = {{3e38, "03 : 00"}, {181, "03 : 00"}, {-5, "00 : 00"}, {179.5, "02 : 59"}};
    // 3e38 still fits a float and is cut to 180 just like 181; -5 is raised to 0. 179.5 is in
    // range, and the label drops its fraction: 179 = 2 * 60 + 59.
    for (const Case& c : cases) {
        Deliver("time", Json{{"time", c.time}});
        EXPECT_EQ(Label("timerText"), c.shown) << c.time;
        EXPECT_LE(game().timer, 180.0f);
    }
}

TEST_F(OnlineTest, ShootingWithoutTheBallInReachSendsNothingAndPlaysNothing) {
    EnterMatch(TwoOnOne());
    StartPlay();
    PlaceBall({5.0f, 3.0f});
    Frames(2);
    // Entering and starting the match may already have played sounds, so only a change in the
    // count tells.
    int sounds0 = sounds().playCount();
    game().ShootBtn();
    game().PassBtn();
    EXPECT_TRUE(Sent("throwBall").empty());
    EXPECT_TRUE(Sent("throwBallPass").empty());
    EXPECT_EQ(sounds().playCount(), sounds0);
}

TEST_F(OnlineTest, BackDialogOpensOnlyWhilePlayingAndYesLeavesTheRoom) {
    EnterMatch(TwoOnOne());
    game().BackBtn();
    EXPECT_FALSE(Shown("BackDialog"));  // during the countdown
    StartPlay();
    Find("BackBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Shown("BackDialog"));
    // Lets the opening animation finish; only then are the box at full scale and the background at
    // half opacity. Closing is animated as well, so the dialog counts as hidden only after the
    // same wait.
    Seconds(0.7);
    EXPECT_FLOAT_EQ(Find("BackDialog")->Find("Box")->localScale.x, 1.0f);
    EXPECT_NEAR(Find("BackDialog")->Find("Background")->GetComponent<engine::Image>()->color.a, 0.5f, 1e-4);
    Find("BackNoBtn")->GetComponent<engine::Button>()->Click();
    Seconds(0.7);
    EXPECT_FALSE(Shown("BackDialog"));
    EXPECT_EQ(game().status, Game::Status::PLAYING);

    game().BackBtn();
    Seconds(0.7);
    fake->ClearEmits();
    Find("BackYesBtn")->GetComponent<engine::Button>()->Click();
    // Compares everything sent since ClearEmits, so leaving must send this one frame and nothing
    // else.
    EXPECT_EQ(fake->Emits(), std::vector<std::string>{R"(42["roomLeave"])"});
    // The scene changes with the next frame, not inside the click. The match must then have taken
    // back each handler it registered on entry, or the client would keep handlers of a match that
    // is gone.
    Frames(1);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
    EXPECT_EQ(Game::Instance, nullptr);
    for (const std::string& event : Game::HandledEvents()) EXPECT_FALSE(fake->HasHandler(event)) << event;
}

TEST_F(OnlineTest, BackYesLeavesTheRoomEvenWhileTheDialogIsStillOpening) {
    EnterMatch(TwoOnOne());
    StartPlay();
    Find("BackBtn")->GetComponent<engine::Button>()->Click();
    Frames(2);
    fake->ClearEmits();
    Find("BackYesBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(fake->Emits(), std::vector<std::string>{R"(42["roomLeave"])"});
    Frames(1);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}

TEST_F(OnlineTest, ControlSideAndSoundPreferencesApplyWhenTheMatchOpens) {
    // Stored before EnterMatch because the match applies them as it opens. A 1 in "control" puts
    // the stick on the right and the shot button on the left; with "sound" and "music" both 1, the
    // effects and the camera's audio source are muted.
    StoredPrefs::SetInt("control", 1);
    StoredPrefs::SetInt("sound", 1);
    StoredPrefs::SetInt("music", 1);
    EnterMatch(TwoOnOne());
    auto& stick = Find("joystickRect")->rect;
    auto& shot = Find("shotRect")->rect;
    EXPECT_EQ(stick.anchorMin, Vec2(1, 0));
    EXPECT_EQ(stick.anchoredPosition, Vec2(-128, 128));
    EXPECT_EQ(shot.anchorMin, Vec2(0, 0));
    EXPECT_EQ(shot.anchoredPosition, Vec2(96, 96));
    EXPECT_TRUE(sounds().mute);
    EXPECT_TRUE(Find("MatchCamera")->GetComponent<engine::AudioSource>()->mute);
}

TEST_F(OnlineTest, UnknownSenderIsLoggedAndItsTimeStillApplies) {
    EnterMatch(TwoOnOne("r2"));
    StartPlay();
    Deliver("OnGameData",
            Json::parse(R"({"data":[{"s":"ghost","vx":"1","vy":"1","px":"1","py":"1","t":42}]})"));
    // No disc belongs to "ghost", so its position and speed have nowhere to go, but the "t" beside
    // them is still used. The entry must not disturb the discs that exist.
    EXPECT_EQ(game().timer, 42.0f);
    for (const char* sid : {"me", "r2", "b1"}) EXPECT_TRUE(disc(sid)) << sid;
}

// The other side's last member leaving ends the match with a win, during play or during a goal; a
// teammate leaving only removes that disc.
TEST_F(OnlineTest, DeparturesRemoveTheDiscAndAnEmptiedOtherSideWins) {
    for (bool duringGoal : {false, true}) {
        SCOPED_TRACE(duringGoal ? "during a goal" : "during play");
        EnterMatch(TwoOnOne());
        StartPlay();
        Deliver("roomLeave", Json::parse(R"({"username":"r2","room":[{"n":"room1","o":"me","s":"passive",
            "red":[{"id":"me","u":"ali","d":"4","lm":"","tn":""}],"blue":[{"id":"b1","u":"ayse","d":"3","lm":"","tn":""}]}]})"));
        // The disc object is gone only after a frame has passed, so the lookups below wait for
        // one.
        Frames(1);
        EXPECT_FALSE(disc("r2"));
        EXPECT_FALSE(Find("r2"));
        EXPECT_EQ(game().status, Game::Status::PLAYING);
        EXPECT_EQ(game().redPlayers.size(), 2u);  // entries stay; the blinking skips the gone disc

        if (duringGoal) {
            // Side "0" is a goal for red, which makes the score 1:0 in this pass. The departure
            // that follows must end the match without waiting for "goalFinish".
            Deliver("goal", Json{{"side", "0"}});
            EXPECT_EQ(game().status, Game::Status::GOAL);
        }
        Deliver("roomLeave", Json::parse(R"({"username":"b1","room":[{"n":"room1","o":"me","s":"passive",
            "red":[{"id":"me","u":"ali","d":"4","lm":"","tn":""}],"blue":[]}]})"));
        EXPECT_EQ(game().status, Game::Status::FINISH);
        EXPECT_TRUE(Shown("WinScreen"));
        EXPECT_FALSE(Shown("LoseScreen"));
        EXPECT_EQ(ResultScore("WinScreen"), duringGoal ? "1:0" : "0:0") << "the score as it stood";
        // A later departure or a "goalFinish" changes nothing any more.
        Deliver("goalFinish");
        EXPECT_EQ(game().status, Game::Status::FINISH);
        // Leaves the finished match so that the second pass can enter a new one; the frames let
        // the scene change happen.
        app->scenes().LoadScene("Menu");
        Frames(2);
    }
}

TEST_F(OnlineTest, GoalFinishAfterTheOtherSideLeftMidGoalWins) {
    EnterMatch(TwoOnOne());
    StartPlay();
    Deliver("goal", Json{{"side", "1"}});
    // The room record already lacks the blue side when the banner ends (the disc was never removed).
    (*UserManager::room)["blue"] = Json::array();
    // No "roomLeave" was delivered, so the win can come only from looking at the blue list of the
    // room record when the goal ends.
    Deliver("goalFinish");
    EXPECT_EQ(game().status, Game::Status::FINISH);
    EXPECT_TRUE(Shown("WinScreen"));
    EXPECT_EQ(ResultScore("WinScreen"), "0:1") << "a walkover wins whatever the score";
}

TEST_F(OnlineTest, CameraFollowsTheBallWithinItsBoundsAndTheArrowPointsToAnOffScreenDisc) {
    EnterMatch(TwoOnOne());
    StartPlay();
    engine::GameObject& cam = *Find("MatchCamera");
    PlaceBall({11.0f, 6.5f});
    Seconds(3.0);
    // The ball lies at (11, 6.5), but the camera stops at its bound and does not centre on it.
    EXPECT_FLOAT_EQ(cam.position().x, 3.2f);
    EXPECT_FLOAT_EQ(cam.position().y, 4.28f);
    // The own disc far to the lower left is off screen: the arrow shows and the ball's up points at it.
    disc("me")->rb->SetPosition({-11.0f, -7.0f});
    Frames(2);
    engine::GameObject& arrow = *Find("Arrow");
    EXPECT_TRUE(arrow.activeSelf());
    Vec2 d = disc("me")->rb->position() - ballRb().position();
    // A rotation of 0 points up, which is 90 degrees from the x axis, and 57.29578 is the degrees
    // in a radian. With the ball at (11, 6.5), d is (-22, -13.5), an angle of about 211.5 degrees,
    // so the rotation should be about 121.5. Cosine and sine are compared because the same
    // direction can be written as angles 360 degrees apart.
    float up = (Find("top")->localRotation + 90.0f) / 57.29578f;
    EXPECT_NEAR(std::cos(up), d.x / d.Length(), 1e-3);
    EXPECT_NEAR(std::sin(up), d.y / d.Length(), 1e-3);
    // Back in view, the arrow hides again.
    disc("me")->rb->SetPosition({3.0f, 3.0f});
    Frames(2);
    EXPECT_FALSE(arrow.activeSelf());
}

TEST_F(OnlineTest, OwnersClockKeepsTimeAtAHighFrameRate) {
    EnterMatch(TwoOnOne());
    StartPlay();
    game().timer = 20.0f;
    // Half a second of frames only a few float steps (1.9e-6 near 20 s) long.
    for (int i = 0; i < 50000; ++i) app->Frame(1e-5f);
    // 50000 frames of 1e-5 s make 0.5 s. Taking each frame straight off a float near 20 would
    // round 5.24 steps to 5, lose about 0.023 s in all and end near 19.523, far outside this
    // tolerance.
    EXPECT_NEAR(game().timer, 19.5f, 1e-3f);
}

// The match asks the connection for its client each time it sends: once the connection object and
// its client are gone nothing is sent, and a new connection's client gets the reports.
TEST_F(OnlineTest, ReportsGoToTheConnectionsCurrentClientAndNowhereWhileThereIsNone) {
    EnterMatch(TwoOnOne());
    StartPlay();
    engine::GameObject* holder = app->scenes().Find("UserManager");
    ASSERT_TRUE(holder);
    engine::GameObject::Destroy(holder);
    fake = nullptr;  // freed with the connection object at the end of the next frame
    Frames(3);
    ASSERT_EQ(SocketManager::Instance, nullptr);
    // Losing the connection object does not itself end the match; it plays on and its reports go
    // nowhere.
    EXPECT_EQ(game().status, Game::Status::PLAYING);

    std::string error;
    auto again = engine::templates::Build(*app->resources().GetTemplate("UserManager"), error);
    ASSERT_TRUE(again) << error;
    app->scenes().active().AdoptRoot(std::move(again));
    // The test cleared this pointer itself, so a value here shows that the rebuilt connection made
    // a new fake client. Its record starts empty, so the reports found below were sent through it.
    ASSERT_TRUE(fake);
    Frames(2);
    EXPECT_FALSE(Sent("gameData").empty());
}
