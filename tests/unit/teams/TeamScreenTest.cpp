// The team screen: its buttons and badge, the create dialog, and what the team events change on it.
#include "TeamFixture.h"

using engine::GameObject;

// The waiting list is kept as text in the user record, and the badge follows it as each event
// arrives. The events are delivered in sequence to one open screen, so every expected count
// depends on the list the previous event left behind.
TEST_F(TeamTest, TheBadgeCountsTheOwnersWaitingUsersAndFollowsTheTeamEvents) {
    OpenTeam(Record(5, 12, "5,15,"));
    GameObject& badge = *team().waitingTeamObj;
    EXPECT_TRUE(badge.activeSelf());
    EXPECT_EQ(TextOf(badge, "Count"), "2");

    // User 5 leaves "5,15,", so "15," remains and the count drops from 2 to 1. The team id is also
    // 5 here; it is the user id that is looked up in the list.
    DeliverRaw("teamAccept", R"({"userID":5,"teamID":5,"tl":3})");
    EXPECT_EQ(TextOf(badge, "Count"), "1");
    EXPECT_EQ(Emits(), std::vector<std::string>{R"(42["teamShow",{"myID":12}])"})
        << "the panel is asked again";
    DeliverRaw("teamDecline", R"({"userID":12})");  // a copy naming the user: nothing
    // The event carries the whole list and replaces the old one. Adding its three ids to the "15,"
    // already held would give 4 instead of 3.
    DeliverRaw("teamRequest", R"({"waiting":"15,40,41,"})");
    EXPECT_EQ(TextOf(badge, "Count"), "3");
    // Takes 40 out of the middle of "15,40,41,", leaving two entries.
    DeliverRaw("teamDecline", R"({"userID":40})");
    EXPECT_EQ(TextOf(badge, "Count"), "2");
    DeliverRaw("teamDismiss", R"({"waiting":""})");
    EXPECT_FALSE(badge.activeSelf());
    // A dismissed team also ends the owner's own membership, so the record goes back to -1, the
    // value for no team.
    EXPECT_EQ(UserManager::user->at("t"), -1);
}

// The creator and the heir of an owner who left own their team from the server's answer on ("to"), so the
// join requests that come next are counted on both badges without a new sign-in.
TEST_F(TeamTest, TheCreatorAndAnHeirCountTheirJoinRequestsAtOnce) {
    OpenTeam();
    // The "to" in this answer makes user 12 the owner in the local record. Without it the request
    // below would count as 0, because the list is counted for the owner alone.
    DeliverRaw("teamCreate", R"({"data":{"id":9,"coin":1000,"tl":25,"to":12}})");
    EXPECT_EQ(UserManager::user->value("to", -1), 12);
    DeliverRaw("teamRequest", R"({"waiting":"40,","to":12})");
    GameObject& badge = *team().waitingTeamObj;
    EXPECT_TRUE(badge.activeSelf());
    EXPECT_EQ(TextOf(badge, "Count"), "1");
    Menu::Instance->OpenScreen(Menu::kMain);
    app->Frame(0.02f);
    // The main screen has a badge of its own, which must be looked up after the switch: the
    // earlier reference belongs to the team screen, and that goes away when another screen opens.
    GameObject& mainBadge = At(*Menu::Instance->currentScreen, "waitingTeamObj");
    EXPECT_TRUE(mainBadge.activeSelf());

    // user 12 is a member of team 5, owned by 99, who leaves it to him
    testsupport::ResetClientState();
    DeliverRaw("signin", R"({"data":)" + Record(5, 99) + "}");
    Menu::Instance->OpenScreen(Menu::kMain);
    app->Frame(0.02f);
    // Fetched before the request arrives, so the checks below show that a badge already on screen
    // changes, not just one built afterwards.
    GameObject& heirBadge = At(*Menu::Instance->currentScreen, "waitingTeamObj");
    EXPECT_FALSE(heirBadge.activeSelf());
    // One event brings both the new owner and the list. The owner has to be stored for the two
    // entries to count, since the record still names 99 until now.
    DeliverRaw("teamRequest", R"({"waiting":"40,41,","to":12})");
    EXPECT_EQ(UserManager::user->value("to", -1), 12);
    EXPECT_TRUE(heirBadge.activeSelf());
    EXPECT_EQ(TextOf(heirBadge, "Count"), "2");
}

// A user whose join request is accepted is told which team took him (he may have asked several).
TEST_F(TeamTest, AnAcceptedUserIsToldWhichTeamTookHim) {
    OpenTeam();
    DeliverRaw("teamAccept", R"({"userID":12,"teamID":9,"tl":4,"tn":"Kartallar"})");
    EXPECT_EQ(UserManager::user->at("t"), 9);
    EXPECT_EQ(Notification(), "Kartallar TAKIMINA KABUL EDİLDİN");
    CloseNotifications();
    DeliverRaw("teamAccept", R"({"userID":12,"teamID":9,"tl":4,"tn":"Kartallar"})");
    EXPECT_EQ(Notification(), "") << "a second copy changes nothing";
    // Puts the user back in no team, because an accept for the team he is already in is ignored,
    // as the second copy above showed.
    UserManager::user->at("t") = -1;
    DeliverRaw("teamAccept", R"({"userID":12,"teamID":9,"tl":4})");
    EXPECT_EQ(Notification(), "TAKIMA KABUL EDİLDİN") << "a server that names no team";
    CloseNotifications();
    // the owner's copy about another user tells him nothing: his panel shows it
    DeliverRaw("teamAccept", R"({"userID":40,"teamID":9,"tl":4,"tn":"Kartallar"})");
    EXPECT_EQ(Notification(), "");
}

TEST_F(TeamTest, AMemberWhoDoesNotOwnTheTeamSeesNoBadge) {
    // The list holds two entries, yet they count as 0 because owner 99 is not user 12.
    OpenTeam(Record(5, 99, "5,15,"));
    EXPECT_FALSE(team().waitingTeamObj->activeSelf());
}

TEST_F(TeamTest, CreateAndShowAreRefusedToAUserWhoHasOrHasNoTeam) {
    OpenTeam(Record(5, 12));
    team().CreateTeamBtn();
    EXPECT_EQ(Notification(), "ZATEN BİR TAKIMDASINIZ");
    EXPECT_EQ(Dialog(), nullptr);
    CloseNotifications();
    // Changes the shared record under the open screen: the check reads the membership at the
    // moment of the call, not when the screen was opened.
    UserManager::user->at("t") = -1;
    team().TeamShow();
    EXPECT_EQ(Notification(), "HENÜZ BİR TAKIMDA DEĞİLSİNİZ");
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(Emits().empty());
}

TEST_F(TeamTest, TheCreateDialogChecksNameThenIconAndSendsTheNameAsTyped) {
    OpenTeam();
    GameObject& dialog = OpenDialogWith(&Team::CreateTeamBtn);
    ASSERT_TRUE(team().teamNameInput);
    struct Case {
        const char* name;
        const char* shown;
    } refusals[] = {
        {"", "LÜTFEN BİR TAKIM ADI YAZ"},
        {"Ka", "TAKIM ADI EN AZ 3 KARAKTER OLMALI"},
        {"Kar", "LÜTFEN BİR TAKIM ARMASI SEÇ"},
    };
    // No icon has been picked in any of these rows, so the first two also prove the order: a bad
    // name is reported before the missing icon. The click on an icon must therefore stay below
    // this loop.
    for (const Case& c : refusals) {
        team().teamNameInput->SetText(c.name);
        Click(dialog, "TeamCreateConfirmBtn");
        EXPECT_EQ(Notification(), c.shown) << c.name;
        CloseNotifications();
    }
    EXPECT_TRUE(Emits().empty());

    Click(dialog, "3");
    GameObject& grid = At(dialog, "TeamIconGrid");
    // Collects the index of every icon whose first child, the selection mark, is active. Comparing
    // the whole list shows that picking 17 also clears the mark on 3.
    auto marked = [&] {
        std::vector<int> on;
        for (size_t k = 0; k < grid.childCount(); ++k)
            if (grid.GetChild(k)->GetChild(0)->activeSelf()) on.push_back(static_cast<int>(k));
        return on;
    };
    EXPECT_EQ(marked(), std::vector<int>{3});
    Click(dialog, "17");
    EXPECT_EQ(marked(), std::vector<int>{17});
    EXPECT_EQ(team().teamIconID, 17);

    team().teamNameInput->SetText(" Kartallar ");
    Click(dialog, "TeamCreateConfirmBtn");
    // The outer spaces survive, and the icon number travels as text while the user id stays a
    // number.
    EXPECT_EQ(Emits(), std::vector<std::string>{
                           R"(42["teamCreate",{"teamName":" Kartallar ","teamIcon":"17","myID":12}])"});
    EXPECT_TRUE(dialog.destroyed()) << "gone at once, without the close animation";

    DeliverRaw("teamCreate", R"({"data":{"id":9,"coin":1000,"tl":25}})");
    EXPECT_EQ(Notification(), "TAKIMIN KURULDU");
    EXPECT_EQ(UserManager::user->at("t"), 9);
    // The balance after the purchase is taken from the answer's "coin" and stored under "co".
    EXPECT_EQ(UserManager::user->at("co"), 1000);
}

// The price comes from the sign-in record's "tp"; without a usable one the dialog keeps its general note.
TEST_F(TeamTest, TheCreateDialogShowsTheServersPrice) {
    OpenTeam();
    struct Case {
        const char* tp;  // nullptr: no "tp" in the record
        const char* shown;
    } cases[] = {{"500", "500 ALTIN"}, {"0", "0 ALTIN"},      {"1250.7", "1250 ALTIN"},
                 {nullptr, nullptr},   {R"("500")", nullptr}, {"-3", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tp ? c.tp : "none");
        // The record is shared by all rows, so the previous row's price must go first, or the row
        // without "tp" would show it.
        UserManager::user->erase("tp");
        if (c.tp) (*UserManager::user)["tp"] = net::Json::parse(c.tp);
        GameObject& dialog = OpenDialogWith(&Team::CreateTeamBtn);
        EXPECT_EQ(Shown(dialog, "PriceKnown"), c.shown != nullptr);
        EXPECT_EQ(Shown(dialog, "PriceUnknown"), c.shown == nullptr);
        if (c.shown) {
            EXPECT_EQ(TextOf(dialog, "teamPriceText"), c.shown);
        }
        // Each row needs a fresh dialog, so this one is closed and given time to finish its
        // animation before the next opens.
        Click(dialog, "CreateTeamCloseBtn");
        RunFor(0.7);
    }
}

TEST_F(TeamTest, AnIconChosenInAnEarlierCreateDialogStillCountsAndShows) {
    OpenTeam();
    GameObject& first = OpenDialogWith(&Team::CreateTeamBtn);
    Click(first, "4");
    Click(first, "CreateTeamCloseBtn");
    RunFor(0.7);
    EXPECT_TRUE(first.destroyed());
    GameObject& second = OpenDialogWith(&Team::CreateTeamBtn);
    // The choice is held by the team screen rather than the dialog, so the new grid must be marked
    // from it.
    EXPECT_TRUE(At(At(second, "TeamIconGrid"), "4").GetChild(0)->activeSelf());
    team().teamNameInput->SetText("Kartallar");
    Click(second, "TeamCreateConfirmBtn");
    EXPECT_EQ(socket->LastEmit(), R"(42["teamCreate",{"teamName":"Kartallar","teamIcon":"4","myID":12}])");
}

TEST_F(TeamTest, DialogButtonsWorkOnlyOnceTheDialogHasOpenedAndEscapeClosesIt) {
    OpenTeam();
    team().CreateTeamBtn();
    GameObject& dialog = *Dialog();
    Click(dialog, "CreateTeamCloseBtn");  // still opening: nothing
    // Long enough for the opening to end and for a close to have finished, had the early click
    // been accepted.
    RunFor(0.7);
    EXPECT_FALSE(dialog.destroyed());
    app->input().PressKey(engine::Key::Escape);
    // The key has to be down during a frame to be noticed, hence the frame between press and
    // release.
    app->Frame(0.02f);
    app->input().ReleaseKey(engine::Key::Escape);
    RunFor(0.7);
    EXPECT_TRUE(dialog.destroyed());
    // Escape is used up by the dialog; the screen beneath it stays.
    EXPECT_EQ(Menu::Instance->currentScreen->name(), "Team");
}

TEST_F(TeamTest, TheCloseButtonGoesBackToTheMainScreenAndTakesAnOpenDialogAlong) {
    OpenTeam();
    team().TeamListBtn();
    Menu::Instance->OpenScreen(Menu::kMain);  // the screen goes, as when the menu opens another one
    app->Frame(0.02f);
    EXPECT_EQ(Team::Instance, nullptr);
    // Searched from the canvas, not the closed screen, so a dialog left behind would be found.
    EXPECT_EQ(Menu::Instance->canvas->FindDeep("TeamJoin"), nullptr);

    Menu::Instance->OpenScreen(Menu::kTeam);
    app->Frame(0.02f);
    Click(team().gameObject(), "CloseBtn");
    RunFor(0.3);
    EXPECT_EQ(Menu::Instance->currentScreen->name(), "Main");
}

TEST_F(TeamTest, TheTop100ButtonOpensTheLeaguesScreenInTeamMode) {
    OpenTeam(Record(5, 12));
    team().Top100Btn();
    app->Frame(0.02f);
    GameObject* leagues = Menu::Instance->currentScreen.get();
    ASSERT_NE(leagues, nullptr);
    EXPECT_EQ(leagues->name(), "Leagues-Team");
    EXPECT_EQ(Team::Instance, nullptr);
    // A member of a team sees his team's league first.
    for (auto [panel, shown] :
         {std::pair{"MyLeaguePanel", true}, {"AllLeaguePanel", false}, {"GiftPanel", false}}) {
        // The lookup has to reach inactive panels too, since two of the three are expected to be
        // hidden.
        GameObject* p = leagues->FindDeep(panel);
        ASSERT_NE(p, nullptr) << panel;
        EXPECT_EQ(p->activeSelf(), shown) << panel;
    }
}
