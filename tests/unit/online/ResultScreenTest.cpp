/*
 * Plays whole matches against a fake server and checks how they end: which result screen opens,
 * what it shows and sounds at which moment, and what is sent on the way back to the menu. Each
 * test goes through EnterMatch and StartPlay first, then delivers the ending event, moves time on
 * with Seconds or Frames, and reads scene objects, sounds, adverts and sent messages. The waits
 * add up, so a changed wait shifts every later check in that pass. Tests that play several matches
 * return to "Menu" between them.
 */
#include "OnlineFixture.h"

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using engine::Vec2;
using net::Json;

namespace {
// One match end as one player sees it. The goals are text because "timeUp" carries them as text,
// so the same strings can be compared with the labels directly.
struct Outcome {
    const char* team;
    const char* red;
    const char* blue;
    const char* screen;
    const char* clip;
};
}  // namespace

// The same "timeUp" shows each side its own result: the side with more goals wins, equal is a draw.
TEST_F(OnlineTest, TimeUpShowsEachSideItsResult) {
    // The score 2:1 appears for both sides: a win for red, a loss for blue. A draw has its own
    // screen but shares the "lose" clip.
    const Outcome cases[] = {
        {"red", "2", "1", "WinScreen", "win"},   {"red", "0", "1", "LoseScreen", "lose"},
        {"red", "1", "1", "DrawScreen", "lose"}, {"blue", "1", "1", "DrawScreen", "lose"},
        {"blue", "0", "3", "WinScreen", "win"},  {"blue", "2", "1", "LoseScreen", "lose"},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(std::string(c.team) + " " + c.red + ":" + c.blue);
        // The own player is "me" in both rooms. The blue one is owned by "r1", so that side gets
        // its result without owning the room.
        if (std::string(c.team) == "red")
            EnterMatch(TwoOnOne(), "red");
        else
            EnterMatch(Room({Entry("r1", "veli")}, {Entry("me", "ali")}, "r1"), "blue");
        StartPlay();
        Deliver("timeUp", Json{{"data", {{"status", "3"}, {"redGoal", c.red}, {"blueGoal", c.blue}}}});
        EXPECT_EQ(game().status, Game::Status::FINISH);
        EXPECT_EQ(Label("redGoalText"), c.red);
        EXPECT_EQ(Label("blueGoalText"), c.blue);
        // All three screens are checked, so a second one opening beside the right one fails too.
        for (const char* screen : {"WinScreen", "LoseScreen", "DrawScreen"})
            EXPECT_EQ(Shown(screen), std::string(screen) == c.screen) << screen;
        // The final score stands on the screen from its opening, the own side's label naming it so.
        engine::GameObject& score = *Find(c.screen)->Find("Score");
        auto text = [&](const char* name) {
            return score.FindDeep(name)->GetComponent<engine::Text>()->text;
        };
        // The own side reads "TAKIMIN" and the other one its colour: for a blue player, red is
        // "KIRMIZI" and blue is "TAKIMIN".
        bool red = std::string(c.team) == "red";
        EXPECT_EQ(text("RedGoal"), c.red);
        EXPECT_EQ(text("BlueGoal"), c.blue);
        EXPECT_EQ(text("RedLabel"), red ? "TAKIMIN" : "KIRMIZI");
        EXPECT_EQ(text("BlueLabel"), red ? "MAVİ" : "TAKIMIN");
        Seconds(0.3);
        EXPECT_FLOAT_EQ(score.localScale.x, 1.0f);
        // Three seconds after the result in all. The whistle sounds at 0.6 s, so an earlier look
        // would find that clip as the last one played.
        Seconds(2.7);
        EXPECT_EQ(sounds().lastPlayed(), Clip(c.clip));
        app->scenes().LoadScene("Menu");
        Frames(2);
    }
}

TEST_F(OnlineTest, ResultScreenOpensInStagesAndFillsOneRowPerMemberWithAnAdvertEach) {
    // Only the own side gets rows, so "ayse" on blue must not appear. "veli" has no team name,
    // which changes the layout of that row.
    EnterMatch(Room(
        {Entry("me", "ali", "4", "Kartallar"), Entry("r2", "veli", "2"), Entry("r3", "can", "5", "Aslanlar")},
        {Entry("b1", "ayse", "3")}, "me"));
    StartPlay();
    Deliver("timeUp", Json::parse(R"({"data":{"status":"3","redGoal":"1","blueGoal":"0"}})"));
    engine::GameObject& screen = *Find("WinScreen");
    engine::GameObject& banner = *screen.Find("Banner");
    engine::GameObject& panel = *screen.Find("Panel");
    // Taken after "timeUp", so the two sounds counted later are the whistle and the win clip
    // alone.
    int sounds0 = sounds().playCount();
    Seconds(0.3);
    EXPECT_NEAR(screen.Find("Background")->GetComponent<engine::Image>()->color.a, 0.5f, 1e-3);
    Seconds(0.32);
    EXPECT_EQ(sounds().lastPlayed(), Clip("whistle-end"));  // the whistle 0.6 s after opening
    EXPECT_FLOAT_EQ(banner.localScale.x, 1.0f);
    EXPECT_EQ(ads->asked, 0);
    // Now about 2.12 s after opening with the banner still full; the next wait, to 2.62 s, finds
    // it gone. The two checks enclose the end of the hold.
    Seconds(1.5);
    EXPECT_FLOAT_EQ(banner.localScale.x, 1.0f);  // held for 1.7 s
    Seconds(0.5);
    EXPECT_FLOAT_EQ(banner.localScale.x, 0.0f);
    EXPECT_FALSE(panel.FindDeep("Row0")->activeSelf());
    // By about 2.92 s the panel is open, the rows are filled and all three adverts have been asked
    // for; none was asked for while the banner stood.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(panel.localScale.x, 1.0f);
    EXPECT_EQ(sounds().lastPlayed(), Clip("win"));
    EXPECT_EQ(sounds().playCount(), sounds0 + 2);
    EXPECT_EQ(ads->asked, 3);  // once after each row
    EXPECT_EQ(ads->shown, 3);

    // Expected rows in the order of the room's red list. The disc number in the entry picks the
    // sprite: "4" gives "discs/disc4".
    struct Row {
        const char* name;
        const char* team;
        const char* skin;
    } rows[] = {
        {"ali", "Kartallar", "discs/disc4"}, {"veli", "", "discs/disc2"}, {"can", "Aslanlar", "discs/disc5"}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& row = *panel.FindDeep("Row" + std::to_string(i));
        EXPECT_TRUE(row.activeSelf()) << i;
        EXPECT_EQ(row.FindDeep("Name")->GetComponent<engine::Text>()->text, rows[i].name);
        EXPECT_EQ(row.FindDeep("TeamName")->GetComponent<engine::Text>()->text, rows[i].team);
        EXPECT_EQ(row.FindDeep("Disc")->GetComponent<engine::Image>()->sprite->name, rows[i].skin);
        // A name sits in the middle only when there is no team name to share the row with.
        // Comparing both flags also catches a centred name beside a team.
        bool centred = row.FindDeep("Name")->rect.anchoredPosition == Vec2(0, 0);
        EXPECT_EQ(centred, std::string(rows[i].team).empty()) << i;
    }
}

TEST_F(OnlineTest, ALoneMemberFillsOneRowAndTheHomeButtonWorksAtOnce) {
    AdsManager::SetService(nullptr);  // the platform's service: nothing is ever ready
    EnterMatch(Room({Entry("r1", "veli")}, {Entry("me", "ali")}, "r1"), "blue");
    StartPlay();
    Deliver("timeUp", Json::parse(R"({"data":{"status":"3","redGoal":"0","blueGoal":"0"}})"));
    Seconds(3.0);
    engine::GameObject& panel = *Find("DrawScreen")->Find("Panel");
    EXPECT_TRUE(panel.FindDeep("Row0")->activeSelf());
    EXPECT_FALSE(panel.FindDeep("Row1")->activeSelf());
    EXPECT_FALSE(panel.FindDeep("Row2")->activeSelf());
    EXPECT_EQ(sounds().lastPlayed(), Clip("lose"));  // a draw sounds like a loss

    // Again, pressing home in the middle of the opening.
    app->scenes().LoadScene("Menu");
    Frames(2);
    EnterMatch(TwoOnOne());
    StartPlay();
    Deliver("timeUp", Json::parse(R"({"data":{"status":"3","redGoal":"0","blueGoal":"2"}})"));
    // Still before the whistle at 0.6 s, so the button is pressed while the opening runs.
    Seconds(0.5);
    fake->ClearEmits();
    Find("LoseScreen")->FindDeep("WinLoseHomeBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(fake->Emits(), std::vector<std::string>{R"(42["roomLeave"])"});
    // The departure is sent within the click itself; the scene is checked a frame later.
    Frames(1);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}

// Every way back to the menu leaves the room first and then asks for the user's own profile, whose answer
// brings the server's new figures: the server has written the result by the time it reads that request.
// A connection that is down asks for nothing: the sign-in sent again on the new one brings the record.
TEST_F(OnlineTest, EveryWayHomeLeavesTheRoomThenAsksForTheUsersNewFigures) {
    struct Way {
        const char* name;
        std::function<void()> leave;
        // Whether the link is still up after leaving, which decides if the profile request is
        // expected.
        bool connected;
    };
    // A failed ASSERT here returns from the lambda only, so the calling test goes on with the
    // failure recorded.
    auto press = [this](const char* name) {
        engine::GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->Click();
    };
    const Way ways[] = {
        {"the result screen's home button",
         [&] {
             Deliver("timeUp", Json::parse(R"({"data":{"status":"3","redGoal":"1","blueGoal":"0"}})"));
             Seconds(0.5);
             press("WinLoseHomeBtn");
         },
         true},
        {"the back dialog's yes",
         [&] {
             game().BackBtn();
             Seconds(0.7);
             press("BackYesBtn");
         },
         true},
        {"the message of a silent link",
         [&] {
             // Just past the silence limit. The socket itself never dropped, so the profile can
             // still be asked for.
             Seconds(Game::kSilenceSeconds + 0.1);
             Seconds(0.7);
             press("ConnectionLostHomeBtn");
         },
         true},
        {"the message of a lost connection",
         [&] {
             fake->InjectDisconnect("transport close");
             Seconds(0.7);
             press("ConnectionLostHomeBtn");
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The numeric id set here must come back as text in the request: 12 becomes "userID":"12".
        UserManager::Init(Json{{"id", 12}, {"u", "ali"}});
        // Set before each pass, so none inherits a connection dropped by an earlier one.
        fake->SetConnected(true);
        EnterMatch(TwoOnOne());
        StartPlay();
        way.leave();
        std::vector<std::string> expected{R"(42["roomLeave"])"};
        if (way.connected) expected.push_back(R"(42["userInfo",{"userID":"12"}])");
        // Joined by event name, this list ignores other traffic but says nothing about the real
        // order. The LastEmit check below proves that the profile request came last.
        std::vector<std::string> sent = Sent("roomLeave");
        for (const std::string& e : Sent("userInfo")) sent.push_back(e);
        EXPECT_EQ(sent, expected);
        if (way.connected) {
            EXPECT_EQ(fake->LastEmit(), expected.back()) << "the profile after the departure";
        }
        Frames(1);
        EXPECT_EQ(app->scenes().activeName(), "Menu");
        fake->ClearEmits();
    }
}
