#include "PlayFixture.h"

using engine::GameObject;

namespace {
const char* const kSlots[] = {"Panel/MySlot", "Panel/TeammateSlot1", "Panel/TeammateSlot2"};
}  // namespace

TEST_F(PlayTest, FindMatchNeedsATicketAndOpensOnePopupAtATime) {
    OpenPlay(DefaultUser(/*tickets=*/0));
    play().FindMatchBtn(true);
    EXPECT_TRUE(play().specialRoom);  // kept before any check
    std::string text;
    // The refusal is reported by exactly one notification, and no pop-up is created.
    EXPECT_EQ(Notifications(&text), 1);
    EXPECT_EQ(text, "YETERSİZ BİLET");
    EXPECT_FALSE(play().popupScreen);

    // One ticket is the smallest balance that gets through.
    OpenPlay(DefaultUser(/*tickets=*/1));
    GameObject& popup = OpenWaitingRoom();
    EXPECT_EQ(Notifications(), 0);
    EXPECT_EQ(popup.name(), "PrePlayFriend");
    // The pop-up hangs on the canvas beside the screen, which is why the duplicate check below
    // counts the canvas's children.
    EXPECT_EQ(popup.parent(), Menu::Instance->canvas.get());
    EXPECT_EQ(TextOf(popup, "Panel/titleText"), "ARKADAŞINI DAVET ET");
    EXPECT_EQ(TextOf(popup, "Panel/MySlot/Name"), "ali");
    EXPECT_EQ(SpriteOf(popup, "Panel/MySlot/Disc"), Sprite("discs/disc4"));
    // idle: find and close, no cancel, no search running
    EXPECT_FALSE(Shown(popup, "Panel/FindMatchCancelBtn"));
    EXPECT_TRUE(Shown(popup, "Panel/FindMatchFindBtn"));
    EXPECT_TRUE(Shown(popup, "Panel/FindMatchCloseBtn"));

    // A second request while the pop-up is open must not add another; the wait lets an extra one
    // appear before counting.
    play().FindMatchBtn(false);
    RunFor(0.7);
    int popups = 0;
    for (auto& child : Menu::Instance->canvas->children()) popups += child->name() == "PrePlayFriend";
    EXPECT_EQ(popups, 1);
}

TEST_F(PlayTest, ThePopupOpensAnimatedAndItsButtonsWorkOnlyOnceItIsOpen) {
    OpenPlay();
    play().FindMatchBtn(false);
    GameObject& popup = *play().popupScreen;
    GameObject& panel = *popup.Find("Panel");
    GameObject& find = *popup.Find("Panel/FindMatchFindBtn");
    // The panel starts at scale zero and grows, so its size shows how far the opening has come.
    EXPECT_EQ(panel.localScale, (engine::Vec2{0, 0}));
    // This first click falls before any time has passed and the next one after 0.3 s; both must
    // have no effect.
    find.GetComponent<engine::Button>()->Click();
    RunFor(0.3);
    // After 0.3 s the dimming behind the panel has reached its half opacity while the panel is
    // still on its way.
    EXPECT_NEAR(popup.Find("Background")->GetComponent<engine::Image>()->color.a, 0.5f, 1e-4);
    find.GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(SentEvent("matchFind"));  // not wired while the panel springs open
    // The total is now 0.62 s, enough for the panel to reach full scale and for its buttons to be
    // wired.
    RunFor(0.32);
    EXPECT_EQ(panel.localScale, (engine::Vec2{1, 1}));
    // The same click that was ignored twice now sends the request.
    find.GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(SentEvent("matchFind"));
}

TEST_F(PlayTest, ResultIndicatorsFollowTheRecentResults) {
    struct Case {
        const char* lm;
        const char* sprites[5];  // nullptr: hidden
    } cases[] = {
        {"w,l,d,", {"ui/dot-win", "ui/dot-loss", "ui/dot-draw", nullptr, nullptr}},
        {"", {nullptr, nullptr, nullptr, nullptr, nullptr}},
        {"d,d,w,w,l,l,w,", {"ui/dot-draw", "ui/dot-draw", "ui/dot-win", "ui/dot-win", "ui/dot-loss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lm);
        // Opening a new screen for each string keeps dots shown by the case before from leaking
        // into this one.
        OpenPlay(DefaultUser(3, c.lm));
        GameObject& popup = OpenWaitingRoom();
        // Position k of the string drives Result k. "w,l,d," shows 0 to 2 and hides 3 and 4, while
        // the seven results of the last case stop at index 4, so its second "l" and final "w" are
        // not drawn.
        for (int k = 0; k < 5; ++k) {
            std::string path = "Panel/MySlot/Results/Result" + std::to_string(k);
            EXPECT_EQ(Shown(popup, path), c.sprites[k] != nullptr) << k;
            if (c.sprites[k]) {
                EXPECT_EQ(SpriteOf(popup, path), Sprite(c.sprites[k])) << k;
            }
        }
    }
}

TEST_F(PlayTest, TeammatesFillTheSlotsInArrayOrderAndEveryUpdateEmptiesThemFirst) {
    OpenPlay();
    GameObject& popup = OpenWaitingRoom();
    popup.Find("Panel/FindMatchFindBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(SentEvent("matchFind"));

    // The user stands second on his side: he still fills his own slot, the others fill the teammate slots.
    net::Json red = {Player("s1", "veli", "2", "d,"), Player("me", "ali", "4", "w,l,d,"),
                     Player("s3", "ayse", "7", "l,")};
    Deliver("roomFound", {{"room", Room(red, {Player("s9", "rakip", "1", "")})}, {"team", "red"}});
    EXPECT_EQ(TextOf(popup, "Panel/MySlot/Name"), "ali");
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "veli");
    EXPECT_EQ(SpriteOf(popup, "Panel/TeammateSlot1/Disc"), Sprite("discs/disc2"));
    EXPECT_TRUE(Shown(popup, "Panel/TeammateSlot1/Results"));
    EXPECT_TRUE(Shown(popup, "Panel/TeammateSlot1/Results/Result0"));  // the teammate's draw
    EXPECT_EQ(SpriteOf(popup, "Panel/TeammateSlot1/Results/Result0"), Sprite("ui/dot-draw"));
    EXPECT_FALSE(Shown(popup, "Panel/TeammateSlot1/PrePlayInviteBtn"));
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot2/Name"), "ayse");
    EXPECT_EQ(SpriteOf(popup, "Panel/TeammateSlot2/Disc"), Sprite("discs/disc7"));

    // veli leaves: ayse moves up, the second slot is empty again.
    Deliver("roomUpdate",
            {{"room", Room({Player("me", "ali", "4", "w,l,d,"), Player("s3", "ayse", "7", "l,")})}});
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "ayse");
    EXPECT_EQ(SpriteOf(popup, "Panel/TeammateSlot1/Results/Result0"), Sprite("ui/dot-loss"));
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot2/Name"), "");
    EXPECT_EQ(SpriteOf(popup, "Panel/TeammateSlot2/Disc"), Sprite("ui/disc-empty"));
    EXPECT_FALSE(Shown(popup, "Panel/TeammateSlot2/Results"));
    EXPECT_FALSE(Shown(popup, "Panel/TeammateSlot2/Results/Result0"));
    // Nobody is invited into a public room being searched; in a special room an empty slot invites.
    EXPECT_FALSE(Shown(popup, "Panel/TeammateSlot2/PrePlayInviteBtn"));
    EXPECT_EQ(TextOf(popup, "Panel/MySlot/Name"), "ali");  // the own slot is never emptied
    Deliver("roomUpdate",
            {{"room", Room({Player("me", "ali", "4", "w,l,d,"), Player("s3", "ayse", "7", "l,")}, {}, 1)}});
    EXPECT_FALSE(Shown(popup, "Panel/TeammateSlot1/PrePlayInviteBtn"));
    EXPECT_TRUE(Shown(popup, "Panel/TeammateSlot2/PrePlayInviteBtn"));
}

TEST_F(PlayTest, BadRoomRecordsAreDrawnSensiblyAndNeverBreakThePopup) {
    OpenPlay();
    GameObject& popup = OpenWaitingRoom();
    // This first event sets the user's side to red. The updates that follow carry no team, so they
    // depend on it to know which list to draw.
    Deliver("roomFound", {{"room", Room({Player("me", "ali", "4", "")})}, {"team", "red"}});

    // five on one side, an unknown disc, a disc that is no number, a player that is not an object, a long
    // "lm"
    net::Json red = {Player("a", "a", "999", "w,w,w,w,w,w,w,w,"),
                     7,
                     Player("b", "b", "x", "d,"),
                     Player("me", "ali", "4", ""),
                     Player("c", "c", "1", ""),
                     Player("d", "d", "2", "")};
    // Walking the list: "a" takes slot 1, the bare 7 is skipped, "b" takes slot 2, the user is
    // passed over, and "c" and "d" find no slot left.
    Deliver("roomUpdate", {{"room", Room(red)}});
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "a");
    EXPECT_NE(SpriteOf(popup, "Panel/TeammateSlot1/Disc"), nullptr);  // the fallback picture
    // Eight wins light the dots up to the fifth, Result4, and the surplus is dropped.
    EXPECT_TRUE(Shown(popup, "Panel/TeammateSlot1/Results/Result4"));
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot2/Name"), "b");  // the first two others; the rest are left out
    EXPECT_NE(SpriteOf(popup, "Panel/TeammateSlot2/Disc"), nullptr);

    // The user's side is not a list, or the room names no such side: nothing is drawn, nothing breaks.
    Deliver("roomUpdate",
            {{"room", {{"n", "room1"}, {"o", "me"}, {"s", "waiting"}, {"h", 0}, {"red", "?"}}}});
    // An update whose side cannot be read still empties the slots first, so "a" from the room
    // before is gone.
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "");

    // "roomFound" without "team" or without "room" is ignored: the room drawn before stays.
    Deliver("roomUpdate", {{"room", Room({Player("me", "ali", "4", ""), Player("z", "zed", "3", "")})}});
    // This event lacks the team and the next one lacks the room; each is dropped whole instead of
    // being applied in part.
    Deliver("roomFound", {{"room", Room({Player("me", "ali", "4", "")}, {}, 0)}});
    Deliver("roomFound", {{"team", "blue"}});
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "zed");
    // The side named by the incomplete event was not stored either.
    EXPECT_EQ(UserManager::team, "red");
}

TEST_F(PlayTest, ButtonStatesFollowTheSearchAndTheSpecialRoom) {
    OpenPlay();
    GameObject& popup = OpenWaitingRoom();
    // Joins the four visibilities into one text, in a fixed order, so a single comparison covers a
    // whole button state and a failure prints it.
    auto buttons = [&] {
        return std::string(Shown(popup, "Panel/FindMatchCancelBtn") ? "cancel " : "") +
               (Shown(popup, "Panel/FindMatchFindBtn") ? "find " : "") +
               (Shown(popup, "Panel/FindMatchCloseBtn") ? "close " : "") +
               (Shown(popup, "Panel/TeammateSlot1/Disc/Searching") ? "searching" : "");
    };
    EXPECT_EQ(buttons(), "find close ");
    play().FindMatchFindBtn();
    // The buttons change at once on the local call, without waiting for the server to answer.
    EXPECT_EQ(buttons(), "cancel searching");
    EXPECT_TRUE(Shown(popup, "Panel/TeammateSlot2/Disc/Searching"));
    EXPECT_FALSE(Shown(popup, "Panel/TeammateSlot1/PrePlayInviteBtn"));
    // Finding a public room does not end the search state; the user can still cancel while others
    // join.
    Deliver("roomFound", {{"room", Room({Player("me", "ali", "4", "")})}, {"team", "red"}});
    EXPECT_EQ(buttons(), "cancel searching");

    struct Case {
        int h;
        const char* owner;
        const char* expected;
        bool special;
    } cases[] = {
        {1, "me", "find close searching", true},  // the owner of a special room
        {1, "s2", "cancel searching", true},      // a guest
        {0, "s2", "cancel searching", false},     // a public room leaves the buttons as they are
    };
    // The cases build on each other, so their order matters. The owner gets find and close back,
    // the guest gets cancel, and the public room, with h at 0, expects exactly what the guest case
    // left behind while the special flag is cleared.
    for (const Case& c : cases) {
        Deliver("roomUpdate", {{"room", Room({Player("me", "ali", "4", "")}, {}, c.h, c.owner)}});
        EXPECT_EQ(buttons(), c.expected) << c.h << " " << c.owner;
        EXPECT_EQ(play().specialRoom, c.special);
    }

    // Cancel asks to leave; the pop-up changes only when the server says the user has left.
    popup.Find("Panel/FindMatchCancelBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(socket().LastEmit(), R"(42["roomLeave"])");
    // The request alone changes nothing on screen; the buttons move only with the answer delivered
    // next.
    EXPECT_EQ(buttons(), "cancel searching");
    DeliverRaw("roomLeave", R"({"username":"me","room":[]})");
    EXPECT_EQ(buttons(), "find close ");
    // The user's own departure also drops the stored room.
    EXPECT_EQ(UserManager::room, nullptr);

    // Searching in a special room shows no searching indicator.
    play().specialRoom = true;
    play().FindMatchFindBtn();
    // Only cancel remains; the teammate slots show no searching mark, unlike after the same call
    // in the public case above.
    EXPECT_EQ(buttons(), "cancel ");
}

TEST_F(PlayTest, CloseInASpecialRoomLeavesTheRoomAndKeepsThePopupUntilTheServerAnswers) {
    OpenPlay();
    GameObject& popup = OpenWaitingRoom(/*special=*/true);
    Deliver("roomFound",
            {{"room", Room({Player("me", "ali", "4", ""), Player("s2", "veli", "1", "")}, {}, 1, "me")},
             {"team", "red"}});
    // In a special room this button asks to leave the room instead of closing the pop-up.
    popup.Find("Panel/FindMatchCloseBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(socket().LastEmit(), R"(42["roomLeave"])");
    // The wait is longer than the closing animation takes, so a pop-up that is still present
    // proves that closing had not begun.
    RunFor(0.7);
    ASSERT_TRUE(play().popupScreen);

    DeliverRaw("roomLeave", R"({"username":"me","room":[]})");
    EXPECT_FALSE(play().specialRoom);
    EXPECT_TRUE(Shown(popup, "Panel/FindMatchFindBtn"));
    // After the answer the teammate slot is empty again, although the pop-up itself stays open.
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "");

    // Drops the earlier leave request, so the empty check below sees only what the second click
    // sends.
    socket().ClearEmits();
    popup.Find("Panel/FindMatchCloseBtn")->GetComponent<engine::Button>()->Click();
    // There is no room left to leave, so this time the button closes the pop-up without telling
    // the server.
    EXPECT_TRUE(socket().Emits().empty());
    RunFor(0.3);
    EXPECT_TRUE(play().popupScreen);  // the panel shrinks, then the background fades
    // 0.65 s after the click both closing steps are over and the pop-up has been destroyed.
    RunFor(0.35);
    EXPECT_FALSE(play().popupScreen);
    // With it gone, room news only change the client state.
    Deliver("roomFound", {{"room", Room({Player("me", "ali", "4", "")})}, {"team", "blue"}});
    EXPECT_EQ(UserManager::team, "blue");
}

TEST_F(PlayTest, APassiveRoomEntersTheMatchScene) {
    OpenPlay();
    OpenWaitingRoom();
    Deliver("roomFound", {{"room", Room({Player("me", "ali", "4", "")})}, {"team", "red"}});
    Deliver(
        "roomUpdate",
        {{"room", Room({Player("me", "ali", "4", "")}, {Player("s2", "b", "1", "")}, 0, "me", "passive")}});
    // The state "passive" in the update is what starts the change to the match scene, seen once a
    // frame has run.
    app->Frame(0.02f);
    EXPECT_EQ(app->scenes().activeName(), "Online");
    ASSERT_NE(UserManager::room, nullptr);
    // The stored room outlives the scene change, so the match scene can still read it.
    EXPECT_EQ((*UserManager::room)["s"], "passive");
}

TEST_F(PlayTest, AnotherPlayersDepartureInTheMatchSceneLeavesThePlayScreenAlone) {
    // An "Online" scene that (unusually) still shows a play screen with a drawn room: the departure must
    // only replace the stored room there, while in the menu it redraws the pop-up.
    app->scenes().Register("Online", [](engine::Scene& s) { BuildCanvas(s); });
    OpenPlay();
    net::Json red = {Player("me", "ali", "4", ""), Player("s2", "veli", "1", "")};
    app->scenes().LoadScene("Online");
    app->Frame(0.02f);
    ASSERT_EQ(app->scenes().activeName(), "Online");
    // Loading the scene built a new canvas, so the play screen has to be opened again before a
    // pop-up can be shown.
    GameObject* screenThere = Menu::Instance->OpenScreen(Menu::kPlay);
    ASSERT_NE(screenThere, nullptr);
    app->Frame(0.02f);
    GameObject& popup = OpenWaitingRoom();
    // Room and team are set by hand and drawn by a direct call, which leaves the departure below
    // as the only event that could alter the pop-up.
    UserManager::room = std::make_shared<net::Json>(Room(red));
    UserManager::team = "red";
    play().FindMatchUpdate();
    ASSERT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "veli");

    // In this event "room" is a list with the remaining room inside; for the user's own departure
    // the list is empty.
    Deliver("roomLeave", {{"username", "s2"}, {"room", {Room({Player("me", "ali", "4", "")})}}});
    // The pop-up still names veli while the stored room, checked next, has already shrunk to one
    // player.
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "veli");
    EXPECT_EQ((*UserManager::room)["red"].size(), 1u);
    EXPECT_EQ(app->scenes().activeName(), "Online");
}

TEST_F(PlayTest, ALostConnectionLeavesTheRoomAndTheWaitingRoomCanSearchAgainOnceBack) {
    OpenPlay();
    GameObject& popup = OpenWaitingRoom();
    popup.Find("Panel/FindMatchFindBtn")->GetComponent<engine::Button>()->Click();
    Deliver("roomFound",
            {{"room", Room({Player("me", "ali", "4", ""), Player("s2", "veli", "1", "")})}, {"team", "red"}});
    ASSERT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "veli");
    ASSERT_TRUE(Shown(popup, "Panel/FindMatchCancelBtn"));

    // The loss is handled in the following frame and has the same effect as the user's own
    // departure: room and team are cleared, the slots emptied and the buttons back to idle.
    socket().InjectDisconnect("transport close");
    app->Frame(0.02f);
    EXPECT_EQ(UserManager::room, nullptr);
    EXPECT_FALSE(UserManager::team.has_value());
    EXPECT_TRUE(Shown(popup, "Panel/FindMatchFindBtn"));
    EXPECT_FALSE(Shown(popup, "Panel/FindMatchCancelBtn"));
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "");

    // The connection comes back under a different id, and the pop-up opened before the loss must
    // keep working with it.
    socket().InjectConnect("me2");
    app->Frame(0.02f);
    // The first search also sent "matchFind", so without this the last check would pass on the old
    // packet.
    socket().ClearEmits();
    popup.Find("Panel/FindMatchFindBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(SentEvent("matchFind"));
}

// While a public search runs the waiting room says so; it shows who has joined on either side and, once the
// server has scheduled the start ("st", seconds), counts down to it on its own clock between the records.
TEST_F(PlayTest, ASearchSaysSoShowsWhoHasJoinedAndCountsDownToTheStart) {
    OpenPlay();
    GameObject& popup = OpenWaitingRoom();
    const std::string status = "Panel/StatusPlate", searching = status + "/searchingText",
                      countdown = status + "/countdownText";
    EXPECT_FALSE(Shown(popup, status)) << "idle: nothing is searched for";
    popup.Find("Panel/FindMatchFindBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Shown(popup, status));
    EXPECT_TRUE(Shown(popup, searching));
    EXPECT_FALSE(Shown(popup, countdown));
    EXPECT_EQ(TextOf(popup, searching), "RAKİP ARANIYOR…");

    // A teammate joins: still searching, nobody faces the user yet.
    net::Json red = {Player("me", "ali", "4", ""), Player("s2", "veli", "2", "w,")};
    Deliver("roomFound", {{"room", Room(red)}, {"team", "red"}});
    EXPECT_EQ(TextOf(popup, "Panel/TeammateSlot1/Name"), "veli");
    EXPECT_TRUE(Shown(popup, searching));
    EXPECT_FALSE(Shown(popup, "Panel/Opponents"));

    // Two join the other side: the start is scheduled, and the opponents are listed in their order.
    net::Json room = Room(red, {Player("b1", "rakip", "3", ""), Player("b2", "ece", "8", "")});
    room["st"] = 10;
    Deliver("roomUpdate", {{"room", room}});
    EXPECT_FALSE(Shown(popup, searching));
    EXPECT_TRUE(Shown(popup, countdown));
    EXPECT_EQ(TextOf(popup, countdown), "MAÇ 10 SANİYE SONRA BAŞLIYOR");
    EXPECT_TRUE(Shown(popup, "Panel/Opponents"));
    EXPECT_EQ(TextOf(popup, "Panel/Opponents/Opponent0/Name"), "rakip");
    EXPECT_EQ(SpriteOf(popup, "Panel/Opponents/Opponent0/Disc"), Sprite("discs/disc3"));
    EXPECT_EQ(TextOf(popup, "Panel/Opponents/Opponent1/Name"), "ece");
    EXPECT_FALSE(Shown(popup, "Panel/Opponents/Opponent2"));
    RunFor(2.5);
    EXPECT_EQ(TextOf(popup, countdown), "MAÇ 8 SANİYE SONRA BAŞLIYOR");  // 7.5 s, rounded up
    RunFor(0.6);
    EXPECT_EQ(TextOf(popup, countdown), "MAÇ 7 SANİYE SONRA BAŞLIYOR");

    // A later record's count replaces the one run here; at zero the line waits for the start itself.
    room["st"] = 2.5;
    Deliver("roomUpdate", {{"room", room}});
    EXPECT_EQ(TextOf(popup, countdown), "MAÇ 3 SANİYE SONRA BAŞLIYOR");
    RunFor(3.0);
    EXPECT_EQ(TextOf(popup, countdown), "MAÇ BAŞLIYOR…");

    // The other side empties: no start, back to the search; a count that is no number is not shown.
    Deliver("roomUpdate", {{"room", Room(red)}});
    EXPECT_TRUE(Shown(popup, searching));
    EXPECT_FALSE(Shown(popup, countdown));
    EXPECT_FALSE(Shown(popup, "Panel/Opponents"));
    net::Json odd = Room(red, {Player("b1", "rakip", "3", "")});
    odd["st"] = "10";
    Deliver("roomUpdate", {{"room", odd}});
    EXPECT_TRUE(Shown(popup, searching));
    EXPECT_TRUE(Shown(popup, "Panel/Opponents"));

    // Leaving the room: the pop-up is idle, the line and the opponents gone.
    DeliverRaw("roomLeave", R"({"username":"me","room":[]})");
    EXPECT_FALSE(Shown(popup, status));
    EXPECT_FALSE(Shown(popup, "Panel/Opponents"));
}

// The friends' lobby keeps its ways: its search shows no searching line and its empty slots invite; a start
// the server schedules in it is counted down all the same.
TEST_F(PlayTest, ASpecialRoomShowsNoSearchButCountsDownAScheduledStart) {
    OpenPlay();
    GameObject& popup = OpenWaitingRoom(/*special=*/true);
    net::Json red = {Player("me", "ali", "4", ""), Player("s2", "veli", "1", "")};
    Deliver("roomFound", {{"room", Room(red, {}, 1, "me")}, {"team", "red"}});
    EXPECT_FALSE(Shown(popup, "Panel/StatusPlate"));
    EXPECT_TRUE(Shown(popup, "Panel/TeammateSlot2/PrePlayInviteBtn"));
    play().FindMatchFindBtn();
    EXPECT_FALSE(Shown(popup, "Panel/StatusPlate"));
    net::Json room = Room(red, {Player("b1", "rakip", "3", "")}, 1, "me");
    room["st"] = 10;
    Deliver("roomUpdate", {{"room", room}});
    EXPECT_EQ(TextOf(popup, "Panel/StatusPlate/countdownText"), "MAÇ 10 SANİYE SONRA BAŞLIYOR");
    EXPECT_TRUE(Shown(popup, "Panel/StatusPlate/countdownText"));
    EXPECT_TRUE(Shown(popup, "Panel/TeammateSlot2/PrePlayInviteBtn"));
    EXPECT_EQ(TextOf(popup, "Panel/Opponents/Opponent0/Name"), "rakip");
}
