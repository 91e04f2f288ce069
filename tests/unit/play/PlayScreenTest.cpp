#include "PlayFixture.h"

using engine::GameObject;

TEST_F(PlayTest, OpeningAsksForTheLeagueTableAndShowsTheUsersBalancesAndLeague) {
    OpenPlay(
        R"({"id":12,"u":"ali","pw":"tok","c":"TR","dai":false,"co":1500,"ti":3,"d":"4","lm":"","le":6})");
    // The league arrives as the number 6 but is asked for as the string "6", while myID stays a
    // number.
    EXPECT_TRUE(Sent(R"(42["userLeagues",{"leagueID":"6","myID":12}])"));
    EXPECT_EQ(TextOf(*screen, "CoinCounter/coinText"), "1500");
    EXPECT_EQ(TextOf(*screen, "TicketCounter/ticketText"), "3");
    EXPECT_EQ(TextOf(*screen, "LeaguePanel/league"), "ELMAS I");
    GameObject* icon = screen->FindDeep("leagueIcon");
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, Sprite("leagues-teams/league6"));
    EXPECT_EQ(icon->rect.sizeDelta, (engine::Vec2{256, 256}));  // the icon's own size

    // Balances and the online count follow the server while the screen shows.
    DeliverRaw("updateCoinAndTicket", R"({"ti":2})");
    // The update names only "ti", so a field left out means unchanged: coins stay at 1500 instead
    // of falling to 0.
    EXPECT_EQ(TextOf(*screen, "TicketCounter/ticketText"), "2");
    EXPECT_EQ(TextOf(*screen, "CoinCounter/coinText"), "1500");
    DeliverRaw("onlineCount", R"({"c":12.7})");
    // A fractional count is cut, not rounded: 12.7 shows as 12.
    EXPECT_EQ(TextOf(*screen, "OnlineCounter/onlineCountText"), "12");

    // Opened again in place of itself: the new screen is the live one the handlers refresh.
    GameObject* again = Menu::Instance->OpenScreen(Menu::kPlay);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Play::Instance, again->GetComponent<Play>());
    // The count came in before this screen existed, so opening has to draw the last known value
    // rather than wait for the next event.
    EXPECT_EQ(TextOf(*again, "OnlineCounter/onlineCountText"), "12");
    DeliverRaw("onlineCount", R"({"c":40})");
    EXPECT_EQ(TextOf(*again, "OnlineCounter/onlineCountText"), "40");
}

// The user's new figures after a match, while the play screen shows: a new league is shown with its table
// asked for, and an idle waiting room's own slot shows the new recent results.
TEST_F(PlayTest, TheUsersNewFiguresShowAtOnceWithTheTableOfTheNewLeague) {
    OpenPlay(
        R"({"id":12,"u":"ali","pw":"tok","c":"TR","dai":false,"co":1500,"ti":3,"d":"4","lm":"w,","le":6})");
    GameObject& popup = OpenWaitingRoom();
    socket().ClearEmits();
    DeliverRaw("userInfo",
               R"({"data":{"id":12,"u":"ali","ns":"A V","c":"TR","l":5,"lm":"l,w,","wi":1,"lo":1,)"
               R"("wr":50,"ti":-1,"g":2,"dr":0,"lp":0}})");
    EXPECT_EQ(socket().Emits(), std::vector<std::string>{R"(42["userLeagues",{"leagueID":"5","myID":12}])"});
    EXPECT_EQ(TextOf(*screen, "LeaguePanel/league"), "PLATİN V");
    EXPECT_EQ(screen->FindDeep("leagueIcon")->GetComponent<engine::Image>()->sprite,
              Sprite("leagues-teams/league5"));
    EXPECT_EQ(SpriteOf(popup, "Panel/MySlot/Results/Result0"), Sprite("ui/dot-loss"));
    EXPECT_EQ(SpriteOf(popup, "Panel/MySlot/Results/Result1"), Sprite("ui/dot-win"));
    EXPECT_TRUE(Shown(popup, "Panel/MySlot/Results/Result1"));
}

TEST_F(PlayTest, LeaguesOutsideTheTableShowNoNameAndTheFallbackIcon) {
    // Each text is pasted raw into the JSON, so the last one keeps its quotes and arrives as a
    // string where a number is expected.
    for (const char* le : {"0", "26", "-3", "\"x\""}) {
        OpenPlay(
            std::string(R"({"id":12,"u":"ali","pw":"tok","dai":false,"co":1,"ti":1,"d":"0","lm":"","le":)") +
            le + "}");
        EXPECT_EQ(TextOf(*screen, "LeaguePanel/league"), "") << le;
        // Only the presence of a picture is required here, not a particular one.
        EXPECT_NE(screen->FindDeep("leagueIcon")->GetComponent<engine::Image>()->sprite, nullptr) << le;
    }
}

TEST_F(PlayTest, TheLeagueTableShowsRankNameNumbersAndFlagsAndScrollsOnlyOverFilledRows) {
    OpenPlay();
    // Rank is the array position plus one and is not worked out from "ls": can, without an "ls",
    // stays third above efe, who has 3. The 21.0 must lose its decimals.
    DeliverRaw("userLeagues", R"({"data":[
        {"u":"zeynep","ls":30,"w":10,"c":"DE"},
        {"u":"ali","ls":21.0,"w":7,"c":"TR"},
        {"u":"can","w":2,"c":"nowhere"},
        {"u":"efe","ls":3}]})");
    GameObject& content = *screen->FindDeep("Content");
    struct Row {
        const char* name;
        const char* ls;
        const char* w;
        const char* background;
        const char* flag;
    } rows[] = {
        {"1. zeynep", "30", "10", "ui/row", "flags/DE"},
        {"2. ali", "21", "7", "ui/row-highlight", "flags/TR"},  // the user's own row
        {"3. can", "0", "2", "ui/row", "flags/XX"},             // missing "ls"; unknown country
        {"4. efe", "3", "0", "ui/row", "flags/XX"},             // missing "w" and "c"
    };
    for (int i = 0; i < 4; ++i) {
        // Child i of Content shows array entry i.
        GameObject& row = *content.GetChild(i);
        SCOPED_TRACE(rows[i].name);
        EXPECT_TRUE(row.activeSelf());
        EXPECT_EQ(TextOf(row, "nameText"), rows[i].name);
        EXPECT_EQ(TextOf(row, "lsText"), rows[i].ls);
        EXPECT_EQ(TextOf(row, "wText"), rows[i].w);
        EXPECT_EQ(row.GetComponent<engine::Image>()->sprite, Sprite(rows[i].background));
        EXPECT_TRUE(Shown(row, "flag"));
        EXPECT_EQ(SpriteOf(row, "flag"), Sprite(rows[i].flag));
    }
    // Rows beyond the four entries stay inactive.
    EXPECT_FALSE(content.GetChild(4)->activeSelf());
    // The height is 78 for each filled row, here 312, so scrolling ends at the last player.
    EXPECT_FLOAT_EQ(content.rect.sizeDelta.y, 4 * 78.0f);

    // More rows than the table holds: the rest are left out, never indexed past the table.
    net::Json many = net::Json::array();
    // The row count is read from the scene below instead of being fixed here, so the case needs
    // 130 to stay above it.
    for (int i = 0; i < 130; ++i)
        many.push_back({{"u", "p" + std::to_string(i)}, {"ls", i}, {"w", 1}, {"c", "TR"}});
    Deliver("userLeagues", {{"data", many}});
    // With N rows the last one shows entry N-1 at rank N; 100 rows would end in "100. p99".
    EXPECT_EQ(TextOf(*content.GetChild(content.childCount() - 1), "nameText"),
              std::to_string(content.childCount()) + ". p" + std::to_string(content.childCount() - 1));
    EXPECT_FLOAT_EQ(content.rect.sizeDelta.y, static_cast<float>(content.childCount()) * 78.0f);
}

TEST_F(PlayTest, TrainingIsAskedOfTheServerAndItsAnswerOpensTheTrainingScene) {
    // The test supplies its own small scene under the name the answer is expected to load.
    app->scenes().Register("Offline", [](engine::Scene& s) { s.CreateRoot("Canvas"); });
    OpenPlay();
    screen->FindDeep("TrainingBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Sent(R"(42["trainingPlay",{"myID":12}])"));
    DeliverRaw("trainingPlay", "{}");
    // The scene is checked only after a frame, which gives a requested load the chance to happen.
    app->Frame(0.02f);
    EXPECT_EQ(app->scenes().activeName(), "Offline");
}

TEST_F(PlayTest, BackAndEscapeWaitForAnimationsThenLeaveThePopupAndTheScreen) {
    OpenPlay();
    // One complete key press: down, a frame in which it can be noticed, then up, so that the next
    // call counts as a new press.
    auto escape = [&] {
        app->input().PressKey(engine::Key::Escape);
        app->Frame(0.02f);
        app->input().ReleaseKey(engine::Key::Escape);
    };
    GameObject& back = *screen->FindDeep("BackBtn");
    play().FindMatchBtn(false);  // the pop-up springs open: back and Escape are ignored meanwhile
    back.GetComponent<engine::Button>()->Click();
    escape();
    // 0.7 s outlasts the opening animation, so a close accepted too early would show by now.
    RunFor(0.7);
    ASSERT_TRUE(play().popupScreen);
    EXPECT_EQ(Menu::Instance->currentScreen.get(), screen);

    play().FindMatchFindBtn();  // searching: the close button is hidden, so Escape does nothing
    escape();
    RunFor(0.7);
    EXPECT_TRUE(play().popupScreen);
    // The departure names the user himself, which ends the search and brings the close button
    // back.
    DeliverRaw("roomLeave", R"({"username":"me","room":[]})");
    escape();  // idle again: Escape closes the pop-up
    RunFor(0.7);
    EXPECT_FALSE(play().popupScreen);

    escape();  // then leaves the screen for the main screen, after the press animation
    // Straight after the press the old screen is still there; the change comes within the next 0.3
    // s.
    EXPECT_EQ(Menu::Instance->currentScreen.get(), screen);
    RunFor(0.3);
    ASSERT_NE(Menu::Instance->currentScreen.get(), nullptr);
    EXPECT_EQ(Menu::Instance->currentScreen->name(), "Main");
    // Leaving also clears the static pointer, so later server events find no play screen to
    // refresh.
    EXPECT_EQ(Play::Instance, nullptr);
}
