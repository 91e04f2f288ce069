// A lost or silent link to the server ends the match for this player: the server has taken him out of
// the room, so the match stops here and a message with a home button says why.
#include "OnlineFixture.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"

using net::Json;

namespace {
void Press(engine::GameObject* button) {
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Click();
}
}  // namespace

TEST_F(OnlineTest, AReportedLossEndsTheMatchWithAMessageWhoseButtonGoesHome) {
    EnterMatch(TwoOnOne());
    StartPlay();
    fake->InjectDisconnect("transport close");
    Frames(1);
    EXPECT_EQ(game().status, Game::Status::FINISH);
    ASSERT_TRUE(Shown("ConnectionLost"));
    EXPECT_EQ(Label("connectionLostText"), "BAĞLANTI KOPTU");
    fake->ClearEmits();
    Frames(3);
    EXPECT_TRUE(Sent("gameData").empty()) << "no more reports";
    Seconds(0.7);  // the message springs open, then its button works
    EXPECT_EQ(engine::Tween::RunningCount(), 0);
    Press(Find("ConnectionLostHomeBtn"));
    EXPECT_EQ(Sent("roomLeave").size(), 1u);
    Frames(1);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}

TEST_F(OnlineTest, PlayWithoutWordFromTheServerForFiveSecondsCountsAsALostLink) {
    EnterMatch(TwoOnOne());
    StartPlay();
    // Relays keep coming: the link is alive however long it lasts.
    for (int i = 0; i < 8; ++i) {
        Deliver("OnGameData", Json::parse(R"({"data":[{"s":"b1","vx":"0","vy":"0","px":"2","py":"0"}]})"));
        Seconds(0.98);
    }
    EXPECT_EQ(game().status, Game::Status::PLAYING);
    EXPECT_EQ(fake->Reconnects(), 0);
    // Then nothing: the path has gone half-open.
    Seconds(Game::kSilenceSeconds + 0.1);
    EXPECT_EQ(game().status, Game::Status::FINISH);
    EXPECT_EQ(fake->Reconnects(), 1) << "a new connection is asked for";
    EXPECT_TRUE(Shown("ConnectionLost"));
}

TEST_F(OnlineTest, ALossDuringTheCountdownKeepsTheMatchOverWhenTheZoomEnds) {
    EnterMatch(TwoOnOne());
    Deliver("allPlayerReady");
    Seconds(1.0);
    fake->InjectDisconnect("ping timeout");
    Seconds(2.5);
    EXPECT_EQ(game().status, Game::Status::FINISH);
    EXPECT_TRUE(Shown("ConnectionLost"));
}
