// The leagues screen: its openers and modes, the requests of its first frame and of its buttons, the
// browser's levels, the notices, and where it leaves to.
#include "LeaguesFixture.h"
#include "support/LocalHttpServer.h"

using engine::GameObject;

TEST_F(LeaguesTest, EachOpenerNamesTheModeShowsOnePanelAndAsksForWhatThatPanelShows) {
    // With a server that hangs, the download is surely still running when the rewards case is
    // checked; a quick answer or a refusal could end it before that.
    testsupport::LocalHttpServer pictures;  // answers nothing: the download stays running
    pictures.Set("/img/rewards/user.png",
                 {200, "image/png", "", testsupport::LocalHttpServer::Route::Kind::Hang});
    Leagues::SetRewardsUrl(pictures.Url());
    struct Case {
        const char* opener;  // a play screen button, or the team screen's opener (with a team or without)
        const char* name;
        const char* mode;
        const char* panel;
        // Compared as raw text, so the JSON types count too: the user's league goes out as the
        // string "6", the team league as the number 20.
        const char* sent;  // the one request of the first frame, "" for none
        bool downloading;
    } cases[] = {
        {"MyLeagueBtn", "Leagues-Play", "Play", "MyLeaguePanel",
         R"(42["userLeagues",{"leagueID":"6","myID":12}])", false},
        {"AllLeagueBtn", "Leagues-Play", "Play", "AllLeaguePanel", "", false},
        {"GiftsBtn", "Leagues-Play", "Play", "GiftPanel", "", true},
        {"team", "Leagues-Team", "Team", "MyLeaguePanel", R"(42["teamLeagues",{"leagueID":20,"myID":7}])",
         false},
        {"no team", "Leagues-Team", "Team", "AllLeaguePanel", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // OpenFromPlay clears again after the play screen's first frame, but OpenAsTeamScreen does
        // not, so whatever was sent earlier has to go here.
        socket->ClearEmits();
        // Names ending in "Btn" are buttons to click on the play screen. The other two go to the
        // team opener, where "team" gives true and "no team" gives false.
        GameObject& s = std::string(c.opener).ends_with("Btn")
                            ? OpenFromPlay(c.opener)
                            : OpenAsTeamScreen(c.opener == std::string("team"));
        EXPECT_EQ(s.name(), c.name);
        EXPECT_EQ(CurrentScreen(), c.name);
        // Fatal on failure, because leagues() below dereferences this pointer.
        ASSERT_EQ(Leagues::Instance, s.GetComponent<Leagues>());
        EXPECT_EQ(leagues().whichLeague, c.mode);
        EXPECT_EQ(ShownPanels(), c.panel);
        // *c.sent is the first character, zero for "". The count also rules out a second request,
        // which LastEmit() alone would not show.
        EXPECT_EQ(socket->Emits().size(), *c.sent ? 1u : 0u);
        if (*c.sent) {
            EXPECT_EQ(socket->LastEmit(), c.sent);
        }
        EXPECT_EQ(leagues().downloadGift.running(), c.downloading);
        EXPECT_EQ(Shown("GiftPanel/GiftFrame/GiftSpinner"), c.downloading);
        // The tab of the panel showing is the active one.
        EXPECT_EQ(Path(std::string(c.panel) == "MyLeaguePanel"    ? "Tabs/MyLeagueBtn"
                       : std::string(c.panel) == "AllLeaguePanel" ? "Tabs/AllLeagueBtn"
                                                                  : "Tabs/GiftBtn")
                      .GetComponent<engine::Image>()
                      ->sprite,
                  Sprite("ui/tab-active"));
        // Team mode calls its tables' name column a team name.
        EXPECT_EQ(Label("MyLeaguePanel/Columns/nameCaption"),
                  std::string(c.opener) == "team" ? Leagues::kTeamNameCaption : "OYUNCU");
        // Prepares the "no team" case, which must therefore stay right after "team": from here on
        // the user has no team and no team league.
        if (std::string(c.opener) == "team") SignInAs(R"({"t": -1, "tl": -1})");
    }
}

TEST_F(LeaguesTest, ThePlayScreensLeagueButtonsWaitWhileAnAnimationRuns) {
    Menu::Instance->OpenScreen(Menu::kPlay);
    app->Frame(0.02f);
    Menu::Instance->ShowNotification("x");  // its endless shake holds every guarded button
    // All three buttons are tried under the same notification, each with a frame in which a screen
    // could still open.
    for (const char* button : {"MyLeagueBtn", "AllLeagueBtn", "GiftsBtn"}) {
        Click(button);
        app->Frame(0.02f);
        EXPECT_EQ(CurrentScreen(), "Play") << button;
    }
    // Runs a frame after destroying the notification, so its shake is gone before the next click.
    CloseNotifications();
    // One of the buttons that was just held now works, so it was the animation that stopped it.
    Click("GiftsBtn");
    app->Frame(0.02f);
    EXPECT_EQ(CurrentScreen(), "Leagues-Play");
}

TEST_F(LeaguesTest, PanelButtonsSwitchPanelsAndAskForTheirTables) {
    OpenFromPlay("AllLeagueBtn");
    Click("MyLeagueBtn");
    EXPECT_EQ(ShownPanels(), "MyLeaguePanel");
    EXPECT_EQ(socket->LastEmit(), R"(42["userLeagues",{"leagueID":"6","myID":12}])");
    Click("AllLeagueBtn");
    EXPECT_EQ(ShownPanels(), "AllLeaguePanel");
    // Opening a group swaps it in for the top-level list, Group0; only one of the two shows.
    Click("GroupBtn4");
    EXPECT_TRUE(Shown("AllLeaguePanel/Browser/GroupList/Group4"));
    EXPECT_FALSE(Shown("AllLeaguePanel/Browser/GroupList/Group0"));
    EXPECT_EQ(Label("AllLeaguePanel/Browser/GroupList/Group4/Cards/LeagueBtn18/Label"), "GÜMÜŞ III");
    // Leaves the click on the league as the only possible source of the request checked next.
    socket->ClearEmits();
    Click("LeagueBtn18");
    // The browser sends only the league, without the "myID" that the my-league request carries.
    EXPECT_EQ(socket->LastEmit(), R"(42["allLeagues",{"leagueID":"18"}])");
    // The title is set before any answer has come; the rows follow with the answer.
    EXPECT_EQ(Label("AllLeaguePanel/Browser/LeagueTable/selectedLeagueText"), "GÜMÜŞ III");
    Deliver("allLeagues", R"({"data":[{"u":"veli","ls":3,"w":1,"c":"TR"}]})");
    EXPECT_TRUE(Shown("AllLeaguePanel/Browser/LeagueTable"));
    EXPECT_FALSE(Shown("AllLeaguePanel/Browser/GroupList"));
    // Back to the list by its tab: the group that was open is still open.
    Click("MyLeagueBtn");
    // Leaving by the tab while a table was open drops the table but keeps the group, so the player
    // lands one level up and not at the top.
    Click("AllLeagueBtn");
    EXPECT_TRUE(Shown("AllLeaguePanel/Browser/GroupList/Group4"));
    EXPECT_FALSE(Shown("AllLeaguePanel/Browser/LeagueTable"));

    // In team mode the same buttons ask for team tables.
    OpenAsTeamScreen(true);
    // Opening with a team has already asked for the user's own team league; that request is
    // cleared away.
    socket->ClearEmits();
    Click("AllLeagueBtn");
    Click("GroupBtn1");
    Click("LeagueBtn2");
    EXPECT_EQ(socket->LastEmit(), R"(42["allTeamLeagues",{"leagueID":"2"}])");
    Deliver("allTeamLeagues", R"({"data":[{"u":"Kartallar","ls":3,"w":1,"i":4,"id":7}]})");
    EXPECT_EQ(Label("AllLeaguePanel/Browser/LeagueTable/Columns/nameCaption"), Leagues::kTeamNameCaption);
    EXPECT_EQ(Label("AllLeaguePanel/Header/allLeaguesTitle"), "TAKIM LİGLERİ");
    EXPECT_EQ(Label("Tabs/MyLeagueBtn/Label"), "TAKIM LİGİM");
}

TEST_F(LeaguesTest, TheBrowsersCloseButtonStepsBackALevelAtATimeThenLeavesByMode) {
    for (bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "play");
        if (team)
            OpenAsTeamScreen(true), Click("AllLeagueBtn");
        else
            OpenFromPlay("AllLeagueBtn");
        // "Leagues-Play" or "Leagues-Team"; the later checks compare with it to see that the
        // screen has not been left.
        const std::string screen = CurrentScreen();
        Click("GroupBtn2");
        Click("LeagueBtn7");
        // The row has both "c" and "id", so the same answer serves the user tables and the team
        // tables.
        Deliver(team ? "allTeamLeagues" : "allLeagues",
                R"({"data":[{"u":"a","ls":1,"w":1,"c":"TR","id":7}]})");
        ASSERT_TRUE(Shown("AllLeaguePanel/Browser/LeagueTable"));

        // Three levels, one click each: table to Group2, Group2 to Group0, Group0 to the screen
        // that the mode leaves for. The two inner steps take effect at once, without any frames in
        // between.
        Click("AllLeagueCloseBtn");  // the table: back to the group it came from
        EXPECT_FALSE(Shown("AllLeaguePanel/Browser/LeagueTable"));
        EXPECT_TRUE(Shown("AllLeaguePanel/Browser/GroupList/Group2"));
        Click("AllLeagueCloseBtn");  // the group: back to the top level
        EXPECT_TRUE(Shown("AllLeaguePanel/Browser/GroupList/Group0"));
        EXPECT_FALSE(Shown("AllLeaguePanel/Browser/GroupList/Group2"));

        // While any animation runs (an open notification shakes) the button does nothing.
        Menu::Instance->ShowNotification("x");
        Click("AllLeagueCloseBtn");
        // Longer than the 0.25 seconds in which the button leaves further down, so a click that
        // was only delayed would be noticed here.
        RunFor(0.3);
        EXPECT_EQ(CurrentScreen(), screen);
        CloseNotifications();

        Click("AllLeagueCloseBtn");  // the top level: the press animation, then away
        // The click alone does not leave yet: the screen changes only once the press animation has
        // run.
        EXPECT_EQ(CurrentScreen(), screen);
        RunFor(0.25);
        EXPECT_EQ(CurrentScreen(), team ? "Team" : "Play");
        // The screen clears its static pointer when it goes, so nothing can reach it through
        // Instance any more.
        EXPECT_EQ(Leagues::Instance, nullptr);
    }
}

TEST_F(LeaguesTest, TheOtherPanelsCloseButtonsAndEscapeLeaveByMode) {
    struct Case {
        bool team;
        // The button that opens the panel: on the play screen when team is false, otherwise a tab
        // of the leagues screen that is already open.
        const char* panel;
        const char* close;  // "" for Escape
        const char* to;
    } cases[] = {
        {false, "MyLeagueBtn", "MyLeagueCloseBtn", "Play"},
        {false, "GiftsBtn", "GiftCloseBtn", "Play"},
        {true, "MyLeagueBtn", "MyLeagueCloseBtn", "Team"},
        {true, "GiftBtn", "GiftCloseBtn", "Team"},
        {false, "MyLeagueBtn", "", "Play"},
        {true, "GiftBtn", "", "Team"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + (c.team ? " team" : " play") + " " + c.close);
        if (c.team)
            OpenAsTeamScreen(true), Click(c.panel);
        else
            OpenFromPlay(c.panel);
        if (*c.close) {
            Click(c.close);
        } else {
            // The key is held down over one frame, so that the frame can see it, and then let go
            // so that the next Escape case starts with the key up.
            app->input().PressKey(engine::Key::Escape);
            app->Frame(0.02f);
            app->input().ReleaseKey(engine::Key::Escape);
        }
        // Covers the press animation of the close buttons, which leave a moment after the click.
        RunFor(0.3);
        EXPECT_EQ(CurrentScreen(), c.to);
    }
}

TEST_F(LeaguesTest, NoticesForAnEmptyLeagueAndForATeamLeagueWithoutATeam) {
    OpenFromPlay("AllLeagueBtn");
    Click("GroupBtn1");
    Click("LeagueBtn3");
    // Fills the table with a known row first, so that the empty answer below has something it
    // could wrongly wipe.
    Deliver("allLeagues", R"({"data":[{"u":"veli","ls":3,"w":1,"c":"TR"}]})");
    // Back to Group1, where the button of league 4 can be reached.
    Click("AllLeagueCloseBtn");
    Click("LeagueBtn4");
    Deliver("allLeagues", R"({"data":[]})");
    EXPECT_EQ(NewestNotification(), "Bu ligde kimse yok");
    // The list stays where it was; the table keeps the league shown before.
    EXPECT_TRUE(Shown("AllLeaguePanel/Browser/GroupList/Group1"));
    EXPECT_FALSE(Shown("AllLeaguePanel/Browser/LeagueTable"));
    // The "1. " is the place in the table, put in front of the name by the screen; the server sent
    // only "veli".
    EXPECT_EQ(Label("AllLeaguePanel/Browser/LeagueTable/Table/Content/Row0/nameText"), "1. veli");
    // Otherwise the old notice would still be open, and its shake holds the guarded buttons.
    CloseNotifications();

    // -1 stands for no team. Only these two fields change; the rest of the usual record stays.
    SignInAs(R"({"t": -1, "tl": -1})");
    OpenAsTeamScreen(false);
    socket->ClearEmits();
    Click("MyLeagueBtn");
    EXPECT_EQ(NewestNotification(), "TAKIMIN OLMADIĞI İÇİN TAKIM LİGİNİ GÖREMEZSİN");
    // The refusal is made on the client: the notice appears without asking the server, and the
    // panel does not change.
    EXPECT_TRUE(socket->Emits().empty());
    EXPECT_EQ(ShownPanels(), "AllLeaguePanel");
}

TEST_F(LeaguesTest, TableAnswersReachOnlyTheScreenShowingThem) {
    OpenFromPlay("MyLeagueBtn");
    Deliver("teamLeagues", R"({"data":[{"u":"Kartallar","ls":3,"w":1,"i":4,"id":7}]})");
    EXPECT_EQ(Label("MyLeaguePanel/Table/Content/Row0/nameText"), "1. Kartallar");
    Menu::Instance->OpenScreen(Menu::kMain);
    app->Frame(0.02f);
    // Left: the answers change nothing and touch no screen that has gone.
    for (const char* event : {"userLeagues", "teamLeagues", "allLeagues", "allTeamLeagues"}) {
        Deliver(event, R"({"data":[{"u":"late","ls":1,"w":1,"c":"TR"}]})");
        // an empty league, answered after leaving, tells nobody that it is empty
        Deliver(event, R"({"data":[]})");
    }
    EXPECT_EQ(Leagues::Instance, nullptr);
    EXPECT_EQ(CurrentScreen(), "Main");
    EXPECT_EQ(Find("Notification"), nullptr);
}
