// Match invitations on the client: the friends' lobby and its invite panel, the invitation pop-up, and the
// acceptance that brings the inviter into the special room.
#include "PlayFixture.h"

using engine::GameObject;

namespace {
// A server friend entry ("acceptedFriends").
std::string Entry(int id, const std::string& name, int status, const std::string& team = "-1",
                  int icon = -1) {
    // Status 0 is offline, 1 online and 2 in a game. The default team "-1" and icon -1 mean no
    // team: such a row shows "-" and no icon.
    return R"({"id":)" + std::to_string(id) + R"(,"n":")" + name + R"(","t":")" + team + R"(","ti":)" +
           std::to_string(icon) + R"(,"l":3,"tl":-1,"s":)" + std::to_string(status) + "}";
}
const char kInvite[] = "PrePlayInviteFriendBtn";
}  // namespace

// Adds the friends' side to PlayTest: tests deliver server events on the fake socket, press
// buttons by name, and check either the exact text last sent or the objects on the menu canvas.
class InvitationsTest : public PlayTest {
  protected:
    // The list goes out after OpenPlay because that registers the socket handlers and signs the
    // user in. Entries are joined with commas by the caller; an empty string makes an empty list.
    void OpenPlayWithFriends(const std::string& entries) {
        OpenPlay();
        DeliverRaw("acceptedFriends", R"({"data":[)" + entries + "]}");
    }
    // The friends' lobby, opened from the play screen's button and sprung open.
    GameObject& OpenLobby() {
        Click(*screen, "InviteFriendBtn");
        // Lets the opening animation finish, since a press made while one is running is ignored.
        RunFor(0.7);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so only
        // work in void functions.
        EXPECT_TRUE(play().popupScreen);
        return *play().popupScreen;
    }
    // The invite panel, opened from the first teammate slot's invite button.
    GameObject* OpenInvitePanel(GameObject& lobby) {
        Click(lobby, "Panel/TeammateSlot1/PrePlayInviteBtn");
        RunFor(0.7);
        // Null when no panel opened, as happens with an empty friend list, so callers check it
        // before use.
        return play().invitePanel();
    }
    // Rows are counted from 0. The row must exist, though it may be inactive: rows beyond the list
    // stay in the panel, hidden.
    static GameObject& Row(GameObject& panel, int i) {
        return *panel.Find("InviteList/Content/Row" + std::to_string(i));
    }
    static void Click(GameObject& root, const std::string& path) {
        // A bare name such as "InviteFriendBtn" is searched for at any depth; a path such as
        // "Panel/FindMatchFindBtn" can fall back to the lookup from the root. A failed ASSERT here
        // leaves only this helper, and the test goes on.
        GameObject* b = root.FindDeep(path) ? root.FindDeep(path) : root.Find(path);
        ASSERT_NE(b, nullptr) << path;
        b->GetComponent<engine::Button>()->Click();
    }
    int CountOnCanvas(const std::string& name) const {
        int n = 0;
        // Destroyed objects can still be among the children until they are collected, so they are
        // left out of the count.
        for (auto& child : Menu::Instance->canvas->children())
            n += child->name() == name && !child->destroyed();
        return n;
    }
    // The server puts the user (socket "me") on the red side of the special room `name` of `owner`.
    void DeliverSpecialRoom(const std::string& name, const std::string& owner, net::Json red) {
        // The owner decides what the lobby offers: with "me" the user gets the find and close
        // buttons, with another id only cancel.
        Deliver("roomFound", {{"room", Room(std::move(red), net::Json::array(), 1, owner, "waiting", name)},
                              {"team", "red"}});
    }
    // Returns the last live invitation among the canvas's children, which is the topmost when
    // there are several, or null when there is none.
    GameObject* Invitation() const {
        GameObject* found = nullptr;
        for (auto& child : Menu::Instance->canvas->children())
            if (child->name() == "NotificationMatch" && !child->destroyed()) found = child.get();
        return found;
    }
};

TEST_F(InvitationsTest, ThePanelShowsEachStatusAndOnlyOnlineFriendsCanBeInvited) {
    // One friend for each known status and one with the unknown status 7. Only "can" has a team
    // and an icon.
    OpenPlayWithFriends(Entry(31, "ece", 0) + "," + Entry(32, "can", 1, "Kartallar", 3) + "," +
                        Entry(33, "naz", 2) + "," + Entry(34, "tan", 7));
    GameObject& lobby = OpenLobby();
    EXPECT_EQ(lobby.name(), "PrePlayFriend");
    EXPECT_EQ(TextOf(lobby, "Panel/titleText"), "ARKADAŞINI DAVET ET");
    EXPECT_FALSE(Shown(lobby, "Panel/FindMatchFindBtn"));
    EXPECT_FALSE(Shown(lobby, "Panel/FindMatchCancelBtn"));
    EXPECT_TRUE(Shown(lobby, "Panel/TeammateSlot2/PrePlayInviteBtn"));

    GameObject* panel = OpenInvitePanel(lobby);
    ASSERT_NE(panel, nullptr);
    // The invite panel becomes the lobby's last child, while the lobby's own "Panel" stays in
    // place but is shrunk to nothing.
    EXPECT_EQ(lobby.childCount(), 3u);
    EXPECT_EQ(lobby.GetChild(2), panel);
    EXPECT_EQ(lobby.Find("Panel")->localScale, (engine::Vec2{0, 0}));
    EXPECT_EQ(panel->localScale, (engine::Vec2{1, 1}));

    struct Case {
        const char* name;
        const char* status;
        bool invite;
        const char* team;
        bool icon;
    } cases[] = {
        {"ece", "ÇEVRİMDIŞI", false, "-", false},
        {"can", "ÇEVRİMİÇİ", true, "Kartallar", true},
        {"naz", "OYUNDA", false, "-", false},
        {"tan", "", false, "-", false},  // an unknown status leaves the row's label and button as they were
    };
    // Rows follow the order of the server's list, so row i belongs to entry i.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        GameObject& row = Row(*panel, i);
        EXPECT_TRUE(row.activeSelf());
        EXPECT_EQ(TextOf(row, "nameText"), cases[i].name);
        EXPECT_EQ(TextOf(row, "statusText"), cases[i].status);
        EXPECT_EQ(Shown(row, kInvite), cases[i].invite);
        EXPECT_EQ(TextOf(row, "teamText"), cases[i].team);
        EXPECT_EQ(Shown(row, "teamIcon"), cases[i].icon);
    }
    EXPECT_EQ(SpriteOf(Row(*panel, 1), "teamIcon"), Constants::TeamIcon(3));
    // Four friends fill rows 0 to 3; the next row exists but must be hidden.
    EXPECT_FALSE(Row(*panel, 4).activeSelf());

    // Inviting hides the button until the list is drawn again; a status change redraws it.
    socket().ClearEmits();
    Click(Row(*panel, 1), kInvite);
    // With no room stored "rname" is empty. Both ids go out as strings here, although the server
    // sent them as numbers.
    EXPECT_EQ(socket().LastEmit(),
              R"(42["matchInvite",{"userID":"32","name":"can","myID":"12","myName":"ali","rname":""}])");
    EXPECT_FALSE(Shown(Row(*panel, 1), kInvite));
    // The update is about friend 31, yet friend 32's button comes back too, because the whole list
    // is redrawn.
    DeliverRaw("friendUpdate", R"({"id":31,"status":1})");
    EXPECT_TRUE(Shown(Row(*panel, 1), kInvite));
    EXPECT_TRUE(Shown(Row(*panel, 0), kInvite));
    EXPECT_EQ(TextOf(Row(*panel, 0), "statusText"), "ÇEVRİMİÇİ");
    DeliverRaw("friendUpdate", R"({"id":32,"status":2})");
    EXPECT_FALSE(Shown(Row(*panel, 1), kInvite));
    EXPECT_EQ(TextOf(Row(*panel, 1), "statusText"), "OYUNDA");

    // A removal draws the rows up and hides the one left over.
    DeliverRaw("friendRemove", R"({"id":31})");
    // The list was ece, can, naz, tan. Without ece the others move up one row, and row 3 is left
    // over.
    EXPECT_EQ(TextOf(Row(*panel, 0), "nameText"), "can");
    EXPECT_FALSE(Row(*panel, 3).activeSelf());

    // Closing the panel (its button, or Escape) springs the lobby back and takes the panel away.
    Click(*panel, "PrePlayInviteCloseBtn");
    RunFor(0.7);
    EXPECT_EQ(play().invitePanel(), nullptr);
    EXPECT_EQ(lobby.Find("Panel")->localScale, (engine::Vec2{1, 1}));
    ASSERT_NE(OpenInvitePanel(lobby), nullptr);
    // The key is held for one frame and then released. It must close only the panel on top, not
    // the lobby beneath it.
    app->input().PressKey(engine::Key::Escape);
    app->Frame(0.02f);
    app->input().ReleaseKey(engine::Key::Escape);
    RunFor(0.7);
    EXPECT_EQ(play().invitePanel(), nullptr);
    EXPECT_TRUE(play().popupScreen) << "the lobby stays";
}

TEST_F(InvitationsTest, AnInvitationNamesTheStoredRoomOrNone) {
    struct Case {
        const char* room;  // nullptr: no room stored
        const char* rname;
    } cases[] = {{nullptr, ""}, {"room7", "room7"}};
    // The case without a room comes first, while the client state reset in SetUp still holds none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rname);
        OpenPlayWithFriends(Entry(32, "can", 1));
        GameObject& lobby = OpenLobby();
        if (c.room) DeliverSpecialRoom(c.room, "me", {Player("me", "ali", "4", "")});
        GameObject* panel = OpenInvitePanel(lobby);
        ASSERT_NE(panel, nullptr);
        Click(Row(*panel, 0), kInvite);
        EXPECT_EQ(socket().LastEmit(),
                  std::string(R"(42["matchInvite",{"userID":"32","name":"can","myID":"12",)") +
                      R"("myName":"ali","rname":")" + c.rname + R"("}])");
    }
}

TEST_F(InvitationsTest, NoFriendsMeansANotificationAndNoPanel) {
    OpenPlayWithFriends("");
    GameObject& lobby = OpenLobby();
    EXPECT_EQ(OpenInvitePanel(lobby), nullptr);
    std::string text;
    // The notification takes the panel's place, and there must be exactly one.
    EXPECT_EQ(Notifications(&text), 1);
    EXPECT_EQ(text, "HİÇ ARKADAŞIN YOK");
}

TEST_F(InvitationsTest, AcceptingFromAnotherScreenOpensThePlayScreenThenTheSpecialRoomThenSends) {
    OpenPlay();
    // Leaves the play screen, so accepting has to open it again by itself.
    Menu::Instance->OpenScreen(Menu::kMain);
    app->Frame(0.02f);
    socket().ClearEmits();
    DeliverRaw("matchInvite", R"({"id":34,"name":"veli","rname":"room7"})");
    GameObject* popup = Invitation();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(*popup, "Panel/NotificationMatchText"), "veli SENİ MAÇA DAVET EDİYOR");
    Click(*popup, "Panel/ShowMatchInviteAcceptBtn");
    app->Frame(0.02f);

    EXPECT_EQ(Invitation(), nullptr);
    ASSERT_TRUE(Menu::ScreenShowing("Play"));
    ASSERT_TRUE(play().popupScreen);
    EXPECT_EQ(play().popupScreen->name(), "PrePlayFriend");
    EXPECT_TRUE(play().specialRoom);
    // The inviter's id 34 arrives as a number and goes back as the string "34", while "myID" stays
    // a number. The disc, last matches and user name come from the signed-in user's record.
    EXPECT_EQ(
        socket().LastEmit(),
        R"(42["matchInviteAccept",{"fID":"34","fName":"veli","rname":"room7","discID":"4","lastMatches":"w,l,d,","username":"ali","myID":12,"tn":""}])");

    // The server's room: a guest of a special room sees only cancel.
    RunFor(0.7);
    // The room belongs to "s1", so the user is a guest in it.
    DeliverSpecialRoom("room7", "s1", {Player("s1", "veli", "2", ""), Player("me", "ali", "4", "")});
    GameObject& room = *play().popupScreen;
    EXPECT_TRUE(Shown(room, "Panel/FindMatchCancelBtn"));
    EXPECT_FALSE(Shown(room, "Panel/FindMatchFindBtn"));
    // The teammate slot shows the other player, not the user, although both are in the red list.
    EXPECT_EQ(TextOf(room, "Panel/TeammateSlot1/Name"), "veli");
}

TEST_F(InvitationsTest, DeclineCloseNoTicketsAndARoomSendNothing) {
    struct Case {
        const char* name;
        const char* button;
        int tickets;
        bool inRoom;
        const char* notification;  // nullptr: none
    } cases[] = {
        {"decline", "ShowMatchInviteDeclineBtn", 3, false, nullptr},
        {"close", "ShowMatchInviteCloseBtn", 3, false, nullptr},
        {"accept without tickets", "ShowMatchInviteAcceptBtn", 0, false, "YETERSİZ BİLET"},
        {"accept after entering a room", "ShowMatchInviteAcceptBtn", 3, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case signs in afresh with its own ticket count, since accepting depends on having
        // tickets.
        OpenPlay(DefaultUser(c.tickets));
        DeliverRaw("matchInvite", R"({"id":34,"name":"veli","rname":""})");
        ASSERT_NE(Invitation(), nullptr);
        // The room is set only after the pop-up is showing, because an invitation that arrives in
        // a room is not shown at all. This way the check made on accepting is the one tested.
        if (c.inRoom) UserManager::room = std::make_shared<net::Json>(net::Json{{"n", "room1"}});
        socket().ClearEmits();
        Click(*Invitation(), std::string("Panel/") + c.button);
        app->Frame(0.02f);
        EXPECT_EQ(Invitation(), nullptr);
        // Whatever button was pressed, the invitation goes away, but nothing is sent and no lobby
        // opens.
        EXPECT_TRUE(socket().Emits().empty());
        EXPECT_FALSE(play().popupScreen);
        std::string text;
        EXPECT_EQ(Notifications(&text), c.notification ? 1 : 0);
        if (c.notification) {
            EXPECT_EQ(text, c.notification);
        }
    }
}

TEST_F(InvitationsTest, InvitationsShowOnlyInTheMenuOutsideARoomAndBadOnesShowNothing) {
    OpenPlay();
    // Malformed invitations are logged and dropped.
    for (const char* bad :
         {R"({"id":34,"name":"veli"})", R"({"id":34,"name":"veli","rname":7})",
          R"({"id":"34","name":"veli","rname":""})", R"({"name":"veli","rname":""})", R"([])"})
        DeliverRaw("matchInvite", bad);
    // The five payloads have no "rname", a numeric "rname", a string id, no id, and an array where
    // an object belongs. One wrong field is enough for an invitation to be dropped.
    EXPECT_EQ(Invitation(), nullptr);

    // In a room: dropped without a trace.
    UserManager::room = std::make_shared<net::Json>(net::Json{{"n", "room1"}});
    DeliverRaw("matchInvite", R"({"id":34,"name":"veli","rname":""})");
    EXPECT_EQ(Invitation(), nullptr);
    // Cleared so that the next part tests the match scene and not the room.
    UserManager::room.reset();

    // During a match: nothing then, and nothing once the menu is back.
    app->scenes().LoadScene("Online");
    app->Frame(0.02f);
    DeliverRaw("matchInvite", R"({"id":34,"name":"veli","rname":""})");
    app->scenes().LoadScene("Menu");
    RunFor(0.1);
    ASSERT_NE(Menu::Instance, nullptr);
    EXPECT_EQ(Invitation(), nullptr);

    // Over an open pop-up: the invitation comes on top and leaves the pop-up as it was; one per inviter.
    screen = Menu::Instance->OpenScreen(Menu::kPlay);
    RunFor(0.1);
    GameObject& lobby = OpenLobby();
    DeliverRaw("matchInvite", R"({"id":34,"name":"veli","rname":""})");
    DeliverRaw("matchInvite", R"({"id":34,"name":"veli","rname":""})");
    DeliverRaw("matchInvite", R"({"id":35,"name":"can","rname":""})");
    app->Frame(0.02f);
    // Three were delivered, two of them from inviter 34, so one pop-up each for 34 and 35 remains.
    EXPECT_EQ(CountOnCanvas("NotificationMatch"), 2);
    // The last child is drawn on top, so the newest invitation must have the highest sibling
    // index.
    EXPECT_EQ(Invitation()->siblingIndex() + 1, static_cast<int>(Menu::Instance->canvas->childCount()));
    EXPECT_TRUE(play().popupScreen);
    // Compares addresses: it must be the very same lobby, not one closed and opened again.
    EXPECT_EQ(&*play().popupScreen, &lobby);
}

TEST_F(InvitationsTest, AcceptWaitsWhileAnotherAnimationRuns) {
    OpenPlay();
    DeliverRaw("matchInvite", R"({"id":34,"name":"veli","rname":""})");
    Menu::Instance->ShowNotification("userOffline");  // its shake keeps running while it is open
    socket().ClearEmits();
    Click(*Invitation(), "Panel/ShowMatchInviteAcceptBtn");
    app->Frame(0.02f);
    EXPECT_NE(Invitation(), nullptr) << "the press is ignored, the invitation stays";
    EXPECT_TRUE(socket().Emits().empty());

    for (auto& child : Menu::Instance->canvas->children())
        if (child->name() == "Notification") Menu::Instance->NotificationClose(*child);
    app->Frame(0.02f);
    // The same invitation is pressed a second time; with the notification closed no animation
    // holds the press back.
    Click(*Invitation(), "Panel/ShowMatchInviteAcceptBtn");
    app->Frame(0.02f);
    EXPECT_EQ(Invitation(), nullptr);
    EXPECT_TRUE(SentEvent("matchInviteAccept"));
    EXPECT_TRUE(play().popupScreen);
}

TEST_F(InvitationsTest, TheAcceptanceJoinsTheRoomFromTheOpenLobbyOnly) {
    OpenPlayWithFriends(Entry(32, "can", 1));
    socket().ClearEmits();
    DeliverRaw("matchInviteAccepted", R"({"r":"room9"})");
    EXPECT_TRUE(socket().Emits().empty()) << "no lobby open";

    GameObject& lobby = OpenLobby();
    ASSERT_NE(OpenInvitePanel(lobby), nullptr);
    // A numeric "r" and a missing "r" must both be ignored even though the lobby is open.
    for (const char* bad : {R"({"r":9})", R"({})"}) DeliverRaw("matchInviteAccepted", bad);
    EXPECT_TRUE(socket().Emits().empty());
    DeliverRaw("matchInviteAccepted", R"({"r":"room9"})");
    // The "room" field is what joins the inviter to the given room; a search for opponents sends
    // the same event without it.
    EXPECT_EQ(
        socket().LastEmit(),
        R"(42["matchFind",{"discID":"4","lastMatches":"w,l,d,","username":"ali","myID":12,"tn":"","room":"room9"}])");
    RunFor(0.7);
    // The panel closes by itself and the lobby springs back to full size, with no button pressed.
    EXPECT_EQ(play().invitePanel(), nullptr) << "the invite panel closes";
    EXPECT_EQ(lobby.Find("Panel")->localScale, (engine::Vec2{1, 1}));
}

TEST_F(InvitationsTest, InASpecialRoomTheLobbysFindSearchesAndCloseLeavesTheRoomFirst) {
    OpenPlay();
    GameObject& lobby = OpenLobby();
    // The user owns this room, so find and close are on offer where a guest would see only cancel.
    DeliverSpecialRoom("room9", "me", {Player("s1", "veli", "2", ""), Player("me", "ali", "4", "")});
    EXPECT_TRUE(Shown(lobby, "Panel/FindMatchFindBtn"));
    EXPECT_TRUE(Shown(lobby, "Panel/FindMatchCloseBtn"));

    socket().ClearEmits();
    Click(lobby, "Panel/FindMatchCloseBtn");
    // The first press only asks the server to take the user out.
    EXPECT_EQ(socket().LastEmit(), R"(42["roomLeave"])");
    EXPECT_TRUE(play().popupScreen) << "the lobby stays until the server has taken the user out";
    // The server names the user by socket id, "me", not by user name. With the room left, the same
    // button now closes the lobby.
    DeliverRaw("roomLeave", R"({"username":"me","room":[]})");
    Click(lobby, "Panel/FindMatchCloseBtn");
    RunFor(0.7);
    EXPECT_FALSE(play().popupScreen);

    // The owner's find searches for opponents with a plain "matchFind".
    GameObject& again = OpenLobby();
    // The owner is alone in the room here, and can still start a search.
    DeliverSpecialRoom("room9", "me", {Player("me", "ali", "4", "")});
    Click(again, "Panel/FindMatchFindBtn");
    EXPECT_EQ(socket().LastEmit(),
              R"(42["matchFind",{"discID":"4","lastMatches":"w,l,d,","username":"ali","myID":12,"tn":""}])");
    // Once the search is sent, the lobby offers cancel.
    EXPECT_TRUE(Shown(again, "Panel/FindMatchCancelBtn"));
}
