// The friends screen: its list, the profile, the add-friend panel, the requests panel and their guards.
#include "FriendsFixture.h"

using engine::GameObject;

namespace {
// A profile record as "userInfo" carries it; `team` adds the team keys with icon 4.
std::string Profile(int id, const std::string& lm, bool team) {
    // The wins and rates have fractions on purpose: 12.9, 80.4 and 77.7 must be shown as 12, 80
    // and 77, which tells cutting off from rounding.
    std::string p = R"({"id":)" + std::to_string(id) +
                    R"(,"u":"can","ns":"Can Demir","c":"TR","l":6,"lm":")" + lm +
                    R"(","wi":12.9,"lo":3,"wr":80.4,"ti":)" + (team ? "4" : "-1");
    // Without a team these keys are left out altogether and ti is -1, so the panel has to cope
    // with their absence.
    if (team) p += R"(,"tn":"Kartallar","tlm":"l,w,","tw":7,"tlo":2,"twr":77.7)";
    // The first brace closes the record, the second the object around "data".
    return R"({"data":)" + p + "}}";
}
}  // namespace

TEST_F(FriendsTest, TheListShowsEveryFriendItHasRowsForAndEachRowOpensTheFriendItShows) {
    // With no friends the row objects already exist: Row(0) can be fetched but is inactive.
    Friends& friends = OpenFriends();
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (0/30)");
    EXPECT_TRUE(Find("noFriendsText"));
    EXPECT_FALSE(Row(0).activeSelf());

    // The three friends cover the different cases of a row: one offline with a team, one online
    // without a team, and one in a match, status 2. "-1" and -1 are the values for no team and no
    // team league, and both are drawn as "-".
    Deliver("acceptedFriends", R"({"data":[)" + Entry(4, "can", "Kartallar", 2, 6, 22, 0) + "," +
                                   Entry(7, "ece") + "," + Entry(9, "naz", "-1", -1, 1, -1, 2) + "]}");
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (3/30)");
    EXPECT_FALSE(Find("noFriendsText"));
    EXPECT_EQ(RowText(0, "nameText"), "can");
    EXPECT_EQ(RowText(0, "teamText"), "Kartallar");
    EXPECT_EQ(RowText(0, "leagueText"), "ELMAS I");
    EXPECT_EQ(RowText(0, "teamLeagueText"), "BRONZ II");
    EXPECT_EQ(RowText(0, "statusText"), "ÇEVRİMDIŞI");
    EXPECT_EQ(RowText(1, "teamText"), "-");
    EXPECT_EQ(RowText(1, "teamLeagueText"), "-");
    EXPECT_EQ(RowText(1, "statusText"), "ÇEVRİMİÇİ");
    EXPECT_EQ(Row(2).FindDeep("statusIcon")->GetComponent<engine::Image>()->sprite, friends.inMatchSprite);

    // A removal moves the rows up; the row left over is emptied and inert, and each row opens its friend.
    Deliver("friendRemove", R"({"id":7})");
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (2/30)");
    // naz moves from row 2 to row 1 when ece is removed.
    EXPECT_EQ(RowText(1, "nameText"), "naz");
    EXPECT_FALSE(Row(2).activeSelf());
    EXPECT_EQ(RowText(2, "nameText"), "");
    EXPECT_FALSE(Row(2).GetComponent<engine::Button>()->interactable);
    // Cleared so that the comparison below proves the click sent exactly one message.
    socket->ClearEmits();
    // Row 1 belonged to friend 7 before the removal. It must now ask for 9, so the click has to
    // follow the friend currently shown and not the one first drawn there.
    Row(1).GetComponent<engine::Button>()->Click();
    EXPECT_EQ(socket->Emits(), std::vector<std::string>{R"(42["userInfo",{"userID":"9"}])"});

    // More friends than rows: the rows show the first ones, the title counts them all.
    std::string many = R"({"data":[)";
    // A second "acceptedFriends" adds to the list instead of replacing it: can and naz stay in
    // front and the 32 new ones make 34.
    for (int i = 0; i < 32; ++i) many += (i ? "," : "") + Entry(100 + i, "f" + std::to_string(i));
    Deliver("acceptedFriends", many + "]}");
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (34/30)");
    size_t rows = friends.friendsContent->childCount();
    EXPECT_EQ(rows, 30u);
    EXPECT_TRUE(Row(rows - 1).activeSelf());
    // The last row has index 29. Two older friends come first, so it shows new friend 29 - 2 = 27.
    EXPECT_EQ(RowText(rows - 1, "nameText"), "f27");
}

TEST_F(FriendsTest, TheProfileIsFilledFromItsOwnAnswerOnly) {
    Deliver("acceptedFriends", R"({"data":[)" + Entry(4, "can") + "," + Entry(7, "ece") + "]}");
    Friends& friends = OpenFriends();
    // The click opens the panel at once and asks the server for the profile; until the answer
    // comes the panel has empty labels.
    Row(0).GetComponent<engine::Button>()->Click();
    EXPECT_EQ(socket->LastEmit(), R"(42["userInfo",{"userID":"4"}])");
    RunFor(kOpenSeconds);
    GameObject* panel = friends.userInfoPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->FindDeep("FriendInfoRemoveAskBtn")->activeSelf())
        << "shown once the profile is there";

    // The panel was opened for friend 4, so an answer with id 7 must leave its labels empty.
    Deliver("userInfo", Profile(7, "w,w,", true));  // another profile's late answer
    EXPECT_EQ(TextIn(*panel, "usernameText"), "");
    // The result string ends in a comma, so its three letters give three indicators: win, loss and
    // draw.
    Deliver("userInfo", Profile(4, "w,l,d,", false));
    EXPECT_EQ(TextIn(*panel, "usernameText"), "can");
    EXPECT_EQ(TextIn(*panel, "nameSurnameText"), "Can Demir");
    EXPECT_EQ(panel->FindDeep("flag")->GetComponent<engine::Image>()->sprite, Constants::countryFlag("TR"));
    EXPECT_EQ(TextIn(*panel, "leagueText"), "ELMAS I");
    EXPECT_EQ(panel->FindDeep("leagueIcon")->GetComponent<engine::Image>()->sprite, Constants::LeagueIcon(6));
    EXPECT_EQ(TextIn(*panel, "winsText"), "12");
    EXPECT_EQ(TextIn(*panel, "winRateText"), "80");
    // The panel has its indicators ready and switches on as many as there are results, so only
    // active ones are collected, in order.
    GameObject* indicators = panel->FindDeep("results")->Find("Indicators");
    const engine::Sprite* draw = app->resources().GetSprite("ui/dot-draw");
    std::vector<const engine::Sprite*> shown;
    for (auto& i : indicators->children())
        if (i->activeSelf()) shown.push_back(i->GetComponent<engine::Image>()->sprite);
    EXPECT_EQ(shown, (std::vector<const engine::Sprite*>{friends.winSprite, friends.loseSprite, draw}));
    EXPECT_FALSE(panel->FindDeep("teamIcon")->activeSelf());
    // The record has no team keys, and the labels that depend on them fall back to "-".
    for (const char* label : {"teamNameText", "teamWinsText", "teamLossesText", "teamWinRateText"})
        EXPECT_EQ(TextIn(*panel, label), "-") << label;
    EXPECT_TRUE(panel->FindDeep("FriendInfoRemoveAskBtn")->activeSelf());

    // Closed, its answer finds no panel; a profile with a team and results without a final comma.
    ClickIn(*panel, "FriendInfoCloseBtn");
    // The panel is destroyed at the end of its closing animation; only then does the screen's
    // reference to it become empty.
    RunFor(kOpenSeconds);
    EXPECT_FALSE(friends.userInfoPanel);
    // Friend 4's answer now arrives with no panel open and must be ignored without harm to the
    // panel opened next.
    Deliver("userInfo", Profile(4, "w", false));
    Row(1).GetComponent<engine::Button>()->Click();
    RunFor(kOpenSeconds);
    Deliver("userInfo", Profile(7, "w,l,w", true));
    // This is a new panel object. The earlier pointer refers to the destroyed one and has to be
    // fetched again before use.
    panel = friends.userInfoPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->FindDeep("teamIcon")->activeSelf());
    EXPECT_EQ(panel->FindDeep("teamIcon")->GetComponent<engine::Image>()->sprite, Constants::TeamIcon(4));
    EXPECT_EQ(TextIn(*panel, "teamNameText"), "Kartallar");
    EXPECT_EQ(TextIn(*panel, "teamWinRateText"), "77");
    int results = 0;
    // activeSelf adds 1 for each visible indicator. A result counts only when a comma follows it,
    // so "w,l,w" gives 2.
    for (auto& i : panel->FindDeep("results")->Find("Indicators")->children()) results += i->activeSelf();
    EXPECT_EQ(results, 2) << "the piece after the last comma is not shown";
}

TEST_F(FriendsTest, RemovingAFriendAsksFirstAndTheListChangesOnTheServersAnswer) {
    Deliver("acceptedFriends", R"({"data":[)" + Entry(4, "can") + "]}");
    Friends& friends = OpenFriends();
    Row(0).GetComponent<engine::Button>()->Click();
    RunFor(kOpenSeconds);
    // The question below contains the friend's name, and the remove button is shown only once the
    // profile is there, so the answer has to come first. The empty result string is accepted.
    Deliver("userInfo", Profile(4, "", false));
    GameObject* panel = friends.userInfoPanel.get();
    ClickIn(*panel, "FriendInfoRemoveAskBtn");
    RunFor(kOpenSeconds);
    // The confirmation is a part of the profile panel that is switched on and off, so this pointer
    // stays valid after a cancel and is used again for the second attempt.
    GameObject* confirm = panel->FindDeep("RemoveConfirm");
    EXPECT_TRUE(confirm->activeSelf());
    EXPECT_EQ(TextIn(*confirm, "removeConfirmText"), "can ARKADAŞ LİSTENDEN ÇIKARILSIN MI?");
    ClickIn(*confirm, "FriendInfoRemoveCancelBtn");
    RunFor(kOpenSeconds);
    EXPECT_FALSE(confirm->activeSelf());
    // Drops the profile request, so that the list compared below holds the removal alone.
    socket->ClearEmits();

    ClickIn(*panel, "FriendInfoRemoveAskBtn");
    RunFor(kOpenSeconds);
    ClickIn(*confirm, "FriendInfoRemoveBtn");
    // The cancelled attempt sent nothing; the confirmed one sends a single message with the
    // friend's id as a string.
    EXPECT_EQ(socket->Emits(),
              std::vector<std::string>{R"(42["friendRemove",{"id":"4","myID":12,"name":"can"}])"});
    RunFor(kOpenSeconds);
    EXPECT_FALSE(friends.userInfoPanel) << "closed with its animation";
    // The panel has closed, but the friend is counted until the server's own "friendRemove"
    // arrives.
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (1/30)");
    Deliver("friendRemove", R"({"id":4})");
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (0/30)");
}

TEST_F(FriendsTest, AddingAFriendChecksTheTypedNameAndSendsItAsTyped) {
    OpenFriends();
    Click("AddFriendBtn");
    RunFor(kOpenSeconds);
    GameObject* panel = Find("FriendAdd");
    ASSERT_NE(panel, nullptr);
    auto* field = panel->FindDeep("friendUsername")->GetComponent<engine::InputField>();
    // A typed name and the notification that has to refuse it.
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The length is counted in UTF-16 units and not in bytes: the emoji is 4 bytes but only 2
    // units, so it is still below 3. The user's own name gets the same message as a name that does
    // not exist.
    const Case refused[] = {
        {"", "KULLANICI ADI BOŞ BIRAKILAMAZ"},
        {"ab", "KULLANICI ADI EN AZ 3 KARAKTER OLMALI"},
        {"\xF0\x9F\x98\x80", "KULLANICI ADI EN AZ 3 KARAKTER OLMALI"},  // one emoji: 2 units
        {"ali", "KULLANICI BULUNAMADI"}};                               // the user's own name
    for (const Case& c : refused) {
        field->SetText(c.typed);
        ClickIn(*panel, "AddFriendSendBtn");
        EXPECT_EQ(NotificationShown(), c.shown) << c.typed;
        // The refusal is made on the client, before anything is sent.
        EXPECT_TRUE(socket->Emits().empty()) << c.typed;
        // Closed so that the next round reads its own notification and not this one.
        CloseNotifications();
        EXPECT_TRUE(Find("FriendAdd")) << "the panel stays for a correction";
    }
    // The comparison with the user's own name neither trims nor ignores case, so " Ali" differs
    // from "ali". Its 4 characters pass the length check, and the space is sent along.
    field->SetText(" Ali");  // not the user's own name as typed
    ClickIn(*panel, "AddFriendSendBtn");
    EXPECT_EQ(socket->LastEmit(), R"(42["friendRequest",{"username":" Ali","myUsername":"ali","myID":12}])");
    app->Frame(0.02f);
    EXPECT_FALSE(Find("FriendAdd")) << "destroyed at once";
    // waitingFriends holds requests received, so sending one adds nothing to it.
    EXPECT_TRUE(UserManager::waitingFriends->empty());
}

TEST_F(FriendsTest, RequestRowsAnswerTheirOwnRequestAndThePanelEmptiesOnTheAnswers) {
    Deliver("waitingFriends", R"({"data":[{"id":3,"name":"veli"},{"id":5,"name":"can"}]})");
    Friends& friends = OpenFriends();
    // Called directly instead of through a button; the panel is built at once with a row for each
    // waiting request.
    friends.FriendRequests();
    GameObject* panel = friends.waitingFriendListObj.get();
    ASSERT_NE(panel, nullptr);
    GameObject* content = panel->FindDeep("List")->Find("Content");
    ASSERT_EQ(content->childCount(), 2u);
    // Each row object is named after the id of its request.
    EXPECT_EQ(content->GetChild(1)->name(), "5");
    EXPECT_EQ(TextIn(*content->GetChild(1), "nameText"), "can");
    EXPECT_FALSE(panel->FindDeep("emptyText")->activeSelf());

    // Answers work while the panel is still opening, and each row answers its own request.
    ClickIn(*content->GetChild(0), "FriendReqeustAcceptBtn");
    EXPECT_EQ(socket->LastEmit(), R"(42["friendAccepted",{"friendID":"3","myID":12}])");
    // The answered row disappears in the next frame, which makes can's row index 0 for the click
    // below.
    app->Frame(0.02f);
    ASSERT_EQ(content->childCount(), 1u);
    ClickIn(*content->GetChild(0), "FriendRequestDeclineBtn");
    EXPECT_EQ(socket->LastEmit(), R"(42["friendDeclined",{"friendID":"5","myID":12}])");
    // Both rows have been answered, yet both requests are still stored until the server confirms
    // them.
    EXPECT_EQ(UserManager::waitingFriends->size(), 2u);

    // This removes request 3 and leaves 5. No row is left in the panel by now, so the empty text
    // follows the stored list and not the rows.
    Deliver("friendAccepted", R"({"data":)" + Entry(3, "veli") + "}");
    EXPECT_FALSE(panel->FindDeep("emptyText")->activeSelf()) << "one request still waits";
    Deliver("friendDeclined", R"({"id":5})");
    // With the last request gone the empty text takes the place of the list.
    EXPECT_TRUE(panel->FindDeep("emptyText")->activeSelf());
    EXPECT_FALSE(panel->FindDeep("List")->activeSelf());
    // Accepting veli also added a friend, so the title behind the panel was redrawn with 1.
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (1/30)");
}

TEST_F(FriendsTest, ButtonsWaitForAnimationsAndEscapeClosesTheTopmostPanelFirst) {
    Deliver("acceptedFriends", R"({"data":[)" + Entry(4, "can") + "]}");
    Friends& friends = OpenFriends();
    // While that animation runs, the three calls below must return without opening a panel or
    // sending a request.
    Menu::Instance->ShowNotification("x");  // its endless shake holds every guarded button
    friends.AddFriendBtn();
    friends.FriendRequests();
    friends.FriendInfoBtn(4);
    EXPECT_FALSE(Find("FriendAdd"));
    EXPECT_FALSE(friends.waitingFriendListObj);
    EXPECT_FALSE(friends.userInfoPanel);
    EXPECT_TRUE(socket->Emits().empty());
    CloseNotifications();

    // Opened in this order, the add-friend panel lies over the requests panel, so the first Escape
    // must close the former and leave the latter.
    friends.FriendRequests();
    RunFor(kOpenSeconds);
    friends.AddFriendBtn();
    RunFor(kOpenSeconds);
    Escape();
    RunFor(kOpenSeconds);
    EXPECT_FALSE(Find("FriendAdd"));
    EXPECT_TRUE(friends.waitingFriendListObj);
    // With the upper panel gone the second Escape reaches the requests panel; the screen itself
    // stays.
    Escape();
    RunFor(kOpenSeconds);
    EXPECT_FALSE(friends.waitingFriendListObj);
    EXPECT_EQ(CurrentScreen(), "Friends");
    Escape();  // the back button: its press animation, then the main screen
    RunFor(0.3);
    EXPECT_EQ(CurrentScreen(), "Main");
}

TEST_F(FriendsTest, OneEscapeClosesANotificationOverTheScreenAndNothingElse) {
    OpenFriends();
    // Lets the opening animations finish, so that they cannot hold back the Escape presses.
    RunFor(kOpenSeconds);
    Menu::Instance->ShowNotification("x");
    // A single press must be used up by the notification. If it also reached the screen's back
    // button, the current screen would be Main after the wait.
    Escape();
    RunFor(0.3);
    EXPECT_FALSE(Find("Notification"));
    EXPECT_EQ(CurrentScreen(), "Friends");
    // The same key goes back now that nothing lies over the screen.
    Escape();
    RunFor(0.3);
    EXPECT_EQ(CurrentScreen(), "Main");
}
