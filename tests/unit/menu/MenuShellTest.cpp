/*
 * Drives the real menu scene frame by frame and checks what its screens, pop-ups, badges and
 * buttons show after clicks, key presses and server events. Calls on Menu::Instance take effect at
 * once, whereas events injected into the fake socket reach the client on the next frame, so a
 * Frame call stands between an injection and its check. Destroyed objects can likewise linger
 * until a frame has run, which is why counts and child positions are read after one. Client state
 * and preferences are shared statics, reset by the fixture around each test.
 */
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <sstream>

#include "MenuSceneFixture.h"
#include "engine/Camera.h"
#include "menu/NotificationText.h"

using namespace engine;

// Loading the scene a second time must reuse the connection object, because a second one would
// handle each server event twice. The object is looked up by name among the roots of the
// persistent scene, which outlives a scene load.
TEST_F(MenuSceneTest, EnteringTheMenuCreatesTheConnectionHolderOnceAndShowsTheMainScreen) {
    EXPECT_EQ(CurrentScreen(), "Main");
    ASSERT_NE(Main::Instance, nullptr);
    EXPECT_EQ(Constants::leagueIcons.size(), 25u);
    auto holders = [&] {
        int n = 0;
        for (auto& r : app->scenes().persistent().roots())
            if (r->name() == "UserManager") ++n;
        return n;
    };
    EXPECT_EQ(holders(), 1);
    // Kept to compare identity after the reload: a count of one alone would also hold if the
    // holder had been destroyed and rebuilt, losing the connection.
    SocketManager* connection = SocketManager::Instance;
    app->scenes().LoadScene("Menu");  // back from a match
    RunFor(0.1);
    EXPECT_EQ(holders(), 1);
    EXPECT_EQ(SocketManager::Instance, connection);
    EXPECT_EQ(CurrentScreen(), "Main");
}

// A stored value of 1 means muted, and with nothing stored both sources play. The preferences are
// read only when CheckMusic and CheckSound run or the scene is entered, so storing a value is not
// enough by itself.
TEST_F(MenuSceneTest, MenuMusicPlaysAndTheStoredPreferencesMuteMusicAndSounds) {
    AudioSource* music = MusicPlayer();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(music->clip->name, "music-menu");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(music->mute);
    EXPECT_FALSE(Menu::Instance->generalSound->mute);
    StoredPrefs::SetInt("music", 1);
    StoredPrefs::SetInt("sound", 1);
    Menu::Instance->CheckMusic();
    Menu::Instance->CheckSound();
    EXPECT_TRUE(music->mute);
    EXPECT_TRUE(Menu::Instance->generalSound->mute);
    app->scenes().LoadScene("Menu");  // entering again applies them at once
    app->Frame(0.02f);
    // The player is fetched again instead of reusing the pointer taken before the scene load,
    // which need not have outlived it.
    EXPECT_TRUE(MusicPlayer()->mute);
    EXPECT_TRUE(Menu::Instance->generalSound->mute);
}

// Walks through the full screens one after another, starting from the Main screen the fixture
// leaves open and ending on Main again, so each opening replaces a different screen.
TEST_F(MenuSceneTest, FullScreensReplaceTheCurrentOneUnderTheirTableName) {
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {{1, "Play"},      {3, "Team"},    {4, "Friends"}, {6, "Shop"},
                          {7, "Inventory"}, {8, "Leagues"}, {9, "Daily"},   {0, "Main"}};
    for (const Case& c : cases) {
        // A handle, unlike a raw pointer, tests false once its object is destroyed. It is checked
        // before the next frame runs, so the old screen has to be destroyed within OpenScreen
        // itself.
        Handle<GameObject> before = Menu::Instance->currentScreen;
        GameObject* opened = Menu::Instance->OpenScreen(c.id);
        ASSERT_NE(opened, nullptr) << c.id;
        EXPECT_EQ(opened->name(), c.name);
        EXPECT_EQ(CurrentScreen(), c.name);
        EXPECT_FALSE(before) << "screen " << c.id << " left the previous screen alive";
        app->Frame(0.02f);
        EXPECT_EQ(CountNamed(c.name), 1);
    }
    // A main screen opened over a main screen is the live one at once.
    Menu::Instance->OpenScreen(Menu::kMain);
    ASSERT_NE(Main::Instance, nullptr);
    EXPECT_EQ(&Main::Instance->gameObject(), Menu::Instance->currentScreen.get());
    EXPECT_EQ(Menu::Instance->OpenScreen(5), nullptr);  // the second pop-up place has nothing to open
    // Ids outside the table, above and below, give nullptr and must leave the current screen
    // alone, as the last check shows.
    EXPECT_EQ(Menu::Instance->OpenScreen(10), nullptr);
    EXPECT_EQ(Menu::Instance->OpenScreen(-1), nullptr);
    EXPECT_EQ(CurrentScreen(), "Main");
}

// The new screen has to be built before the old one is destroyed; in the other order a failed
// build would leave the menu with no screen at all.
TEST_F(MenuSceneTest, AScreenWhoseTemplateIsMissingKeepsTheScreenShowing) {
    Menu::Instance->screens[7] = "NoSuchScreen";  // as in an install that lost a file
    EXPECT_EQ(Menu::Instance->OpenScreen(7), nullptr);
    app->Frame(0.02f);
    EXPECT_EQ(CurrentScreen(), "Main");
    EXPECT_EQ(CountNamed("Main"), 1);
}

// A pop-up does not replace the one before it: both stay alive, and popupScreen refers to the
// newest.
TEST_F(MenuSceneTest, SettingsOpenTwiceMakesTwoPopupsOverTheMainScreenAndTheSecondIsThePopup) {
    GameObject* first = Menu::Instance->OpenScreen(Menu::kSettings);
    GameObject* second = Menu::Instance->OpenScreen(Menu::kSettings);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "Settings");
    EXPECT_EQ(second->name(), "Settings");
    EXPECT_EQ(Menu::Instance->popupScreen.get(), second);
    EXPECT_EQ(CurrentScreen(), "Main");
    app->Frame(0.02f);
    EXPECT_EQ(CountNamed("Settings"), 2);
    // Later siblings are drawn over earlier ones, so a higher index puts the pop-up in front of
    // the main screen.
    EXPECT_GT(second->siblingIndex(), Menu::Instance->currentScreen->siblingIndex());
}

TEST_F(MenuSceneTest, NotificationsShowTheirTextWithTheSoundAndStackNewestOnTop) {
    AudioSource& sound = *Menu::Instance->generalSound;
    ASSERT_NE(Menu::Instance->notificationClip, nullptr);
    // As many as are shown at once (Menu::kMostNotificationsShown); more wait, see the next test.
    const char* codes[] = {"offline", "Bu ligde kimse yok", "pleaseLogin"};
    std::vector<GameObject*> shown;
    for (const char* code : codes) {
        int plays = sound.playCount();
        // Taken before the call, the old child count is also the index of the child the
        // notification is appended as.
        size_t children = canvas().childCount();
        Menu::Instance->ShowNotification(code);
        ASSERT_EQ(canvas().childCount(), children + 1);
        GameObject* n = canvas().GetChild(children);  // the last child is drawn on top
        EXPECT_EQ(n->name(), "Notification");
        auto* label = n->FindDeep("NotificationText")->GetComponent<Text>();
        EXPECT_EQ(label->text, NotificationText(code));
        EXPECT_EQ(sound.playCount(), plays + 1);
        EXPECT_EQ(sound.lastPlayed(), Menu::Instance->notificationClip);
        // Compared as a std::string because comparing the two char pointers would test addresses,
        // not text. Only this code adds the sign-in and sign-up buttons.
        bool login = std::string(code) == "pleaseLogin";
        EXPECT_EQ(n->FindDeep("NotificaitonLoginSigninBtn") != nullptr, login) << code;
        EXPECT_EQ(n->FindDeep("NotificaitonLoginSignupBtn") != nullptr, login) << code;
        shown.push_back(n);
    }
    // A known code such as "offline" is replaced by its message, while text that matches no code
    // is shown unchanged.
    EXPECT_EQ(shown[0]->FindDeep("NotificationText")->GetComponent<Text>()->text, "KULLANICI ÇEVRİMDIŞI");
    EXPECT_EQ(shown[1]->FindDeep("NotificationText")->GetComponent<Text>()->text, "Bu ligde kimse yok");
    // Closing the top one leaves the others where they were.
    shown.back()->FindDeep("NotificationClose")->GetComponent<Button>()->Click();
    // The frame lets the closed notification leave the child list, so that the last child read
    // below is a live one.
    app->Frame(0.02f);
    EXPECT_EQ(CountNamed("Notification"), 2);
    EXPECT_EQ(canvas().GetChild(canvas().childCount() - 1), shown[1]);
}

// However many notifications the server sends, a few are open at once, a short queue waits and opens as
// they close, oldest first, and the rest are dropped with one log line.
TEST_F(MenuSceneTest, NotificationsBeyondAFewWaitInAShortQueueAndTheRestAreDropped) {
    std::ostringstream log;
    auto previous = spdlog::default_logger();
    // The stream sink keeps a reference to the string stream, so the previous default logger has
    // to be put back before the stream goes out of scope.
    auto logger =
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(log));
    // Only the message is written, one line for each log call, so counting newlines counts the
    // calls.
    logger->set_pattern("%v");
    spdlog::set_default_logger(logger);
    for (int i = 0; i < 2000; ++i)
        socket->Inject("notification", net::Json{{"msg", "N" + std::to_string(i)}});
    // All 2000 events are delivered in this one frame: N0 to N2 open, N3 to N7 wait, and the other
    // 1992 are dropped with a single log line between them.
    app->Frame(0.02f);
    spdlog::set_default_logger(previous);
    const std::size_t shown = Menu::kMostNotificationsShown, waiting = Menu::kMostNotificationsWaiting;
    EXPECT_EQ(CountNamed("Notification"), static_cast<int>(shown));
    EXPECT_EQ(Menu::Instance->WaitingNotifications(), waiting);
    std::string lines = log.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines.substr(0, 500);
    EXPECT_NE(lines.find("a notification was dropped"), std::string::npos) << lines;
    // Closing the top one opens the oldest waiting one in its place, until all are read.
    std::vector<std::string> read;
    // Eight notifications are expected, so the limit of 20 is reached only if closing fails to
    // remove them, and then ends the loop instead of hanging the test.
    for (int i = 0; i < 20 && CountNamed("Notification") > 0; ++i) {
        GameObject* top = canvas().GetChild(canvas().childCount() - 1);
        ASSERT_EQ(top->name(), "Notification");
        read.push_back(top->FindDeep("NotificationText")->GetComponent<Text>()->text);
        top->FindDeep("NotificationClose")->GetComponent<Button>()->Click();
        app->Frame(0.02f);
    }
    // N2 is on top at first. Closing it opens N3 in front, and so on up to N7, which empties the
    // queue. Only then do the covered N1 and N0 come to the top, newest first.
    EXPECT_EQ(read, (std::vector<std::string>{"N2", "N3", "N4", "N5", "N6", "N7", "N1", "N0"}));
    EXPECT_EQ(Menu::Instance->WaitingNotifications(), 0u);
}

// The texts are 10 MiB and 1 MiB, far beyond what is drawn, and both kinds of pop-up that carry
// server text have to cut them.
TEST_F(MenuSceneTest, APopUpKeepsNoMoreOfAServerTextThanALabelCanShow) {
    Menu::Instance->ShowNotification(std::string(10 * 1024 * 1024, 'x'));
    Menu::Instance->ShowFriendRequest(7, std::string(1024 * 1024, 'y'));
    app->Frame(0.02f);
    for (const char* label : {"NotificationText", "FriendRequestText"}) {
        const std::string& text = Find(label)->GetComponent<Text>()->text;
        // The size is in bytes. The filler letters take one byte each and the closing ellipsis
        // takes three in UTF-8, hence the 3 on top of the limit.
        EXPECT_LE(text.size(), Text::kMaxDrawnChars + 3) << label;
        EXPECT_TRUE(text.ends_with("\u2026")) << label;
    }
}

// The user is signed in first, since otherwise the play button would only ask for a sign-in and
// the test could not tell a blocked press from a refused one.
TEST_F(MenuSceneTest, AnOpenNotificationKeepsThePlayButtonInertUntilItIsClosed) {
    ServerSignsIn(UserRecord());
    Menu::Instance->ShowNotification("wrongPassword");
    RunFor(2.0);  // long after the shake has died down
    GameObject* play = Find("PlayBtn");
    Click("PlayBtn");
    RunFor(0.5);
    EXPECT_EQ(CurrentScreen(), "Main");
    EXPECT_FLOAT_EQ(play->localScale.x, 1.0f) << "not even the press animation runs";
    Click("NotificationClose");
    app->Frame(0.02f);
    Click("PlayBtn");
    // One frame is enough for the press animation to start shrinking the button, while the screen
    // changes only when the animation is over.
    app->Frame(0.02f);
    EXPECT_LT(play->localScale.x, 1.0f);
    RunFor(0.2);
    EXPECT_EQ(CurrentScreen(), "Play");
}

// Each notification is closed before the next button is pressed, because an open one makes the
// main buttons inert.
TEST_F(MenuSceneTest, MainButtonsAskASignedOutUserToSignIn) {
    for (const char* button :
         {"PlayBtn", "ShopBtn", "TeamBtn", "FriendsBtn", "InventoryBtn", "TournamentBtn"}) {
        Click(button);
        GameObject* n = Find("Notification");
        ASSERT_NE(n, nullptr) << button;
        EXPECT_NE(n->FindDeep("NotificaitonLoginSigninBtn"), nullptr) << button;
        EXPECT_EQ(n->FindDeep("NotificationText")->GetComponent<Text>()->text, "LÜTFEN GİRİŞ YAPINIZ");
        n->FindDeep("NotificationClose")->GetComponent<Button>()->Click();
        app->Frame(0.02f);
        EXPECT_EQ(CurrentScreen(), "Main");
    }
    Click("SettingsBtn");  // needs no sign-in
    EXPECT_EQ(Menu::Instance->popupScreen->name(), "Settings");
}

// The press animation delays the action: the button is near scale 0.8 after 0.1 s, with Main still
// showing, and the screen has changed by 0.22 s. TournamentBtn plays the same animation and stays
// on Main.
TEST_F(MenuSceneTest, SignedInMainButtonsOpenTheirScreensAfterThePressAndTournamentOpensNothing) {
    ServerSignsIn(UserRecord());
    struct Case {
        const char* button;
        const char* screen;
    };
    for (const Case& c : {Case{"TournamentBtn", "Main"}, Case{"PlayBtn", "Play"}}) {
        Menu::Instance->OpenScreen(Menu::kMain);
        app->Frame(0.02f);
        // This pointer is good only while this Main screen lives, so the scale is read before the
        // animation ends and Play replaces it.
        GameObject* b = Find(c.button);
        Click(c.button);
        Click(c.button);  // a second press during the animation is ignored
        RunFor(0.1);
        EXPECT_NEAR(b->localScale.x, 0.8f, 0.02f);
        EXPECT_EQ(CurrentScreen(), "Main");
        RunFor(0.12);
        EXPECT_EQ(CurrentScreen(), c.screen) << c.button;
        // A second press that was not ignored could have opened the screen twice.
        EXPECT_EQ(CountNamed(c.screen), 1);
    }
}

TEST_F(MenuSceneTest, SignInNotificationButtonsOpenTheProfileWithTheirFormInFront) {
    for (bool signup : {false, true}) {
        Menu::Instance->ShowNotification("pleaseLogin");
        GameObject* n = Find("Notification");
        ASSERT_NE(n, nullptr);
        n->FindDeep(signup ? "NotificaitonLoginSignupBtn" : "NotificaitonLoginSigninBtn")
            ->GetComponent<Button>()
            ->Click();
        // Read before any frame runs, while the destroyed object can still be reached through the
        // raw pointer.
        EXPECT_TRUE(n->destroyed());
        ASSERT_NE(Settings::Instance, nullptr);
        EXPECT_EQ(Menu::Instance->popupScreen->name(), "Settings");
        EXPECT_EQ(Settings::Instance->shownScreen(), Settings::kProfile);
        GameObject& popup = Settings::Instance->gameObject();
        EXPECT_TRUE(popup.FindDeep("SignedOutPanel")->activeSelf());
        EXPECT_EQ(popup.FindDeep("SignupForm")->activeSelf(), signup);
        EXPECT_EQ(popup.FindDeep("SigninForm")->activeSelf(), !signup);
        // Removes the pop-up so that the second round opens its own and does not inherit the form
        // chosen in the first.
        GameObject::Destroy(popup);
        app->Frame(0.02f);
    }
}

TEST_F(MenuSceneTest, CoinsAndTicketsFollowTheClientStateAndShowZeroWhenSignedOut) {
    EXPECT_EQ(TextOf("coinText").text, "0");
    EXPECT_EQ(TextOf("ticketText").text, "0");
    ServerSignsIn(UserRecord());
    EXPECT_EQ(TextOf("coinText").text, "1500");
    EXPECT_EQ(TextOf("ticketText").text, "3");
    // The event carries tickets only, so the coins have to stay at 1500. A fractional amount is
    // shown as it is, not rounded.
    socket->Inject("updateCoinAndTicket", net::Json::parse(R"({"ti": 2.5})"));
    app->Frame(0.02f);
    EXPECT_EQ(TextOf("coinText").text, "1500");
    EXPECT_EQ(TextOf("ticketText").text, "2.5");
    socket->Inject("signout");
    app->Frame(0.02f);
    EXPECT_EQ(TextOf("coinText").text, "0");
    EXPECT_EQ(TextOf("ticketText").text, "0");
}

// The badge needs an owner id "to" equal to the user's own id, 12, and at least one entry in "tw".
// Each entry there ends with a comma, so "3,5,9," counts as 3, not 4.
TEST_F(MenuSceneTest, TheWaitingTeamBadgeCountsRequestsOnlyForTheTeamOwner) {
    struct Case {
        const char* patch;
        bool shown;
        const char* count;
    };
    const Case cases[] = {
        {R"({"to": 12, "tw": "3,5,9,"})", true, "3"},
        {R"({"to": 12.0, "tw": "7,"})", true, "1"},
        {R"({"to": 13, "tw": "3,5,9,"})", false, ""},  // not the owner
        {R"({"tw": "3,5,9,"})", false, ""},            // no team owner known
        {R"({"to": 12, "tw": ""})", false, ""},        // nobody waiting
        {R"({"to": 12})", false, ""},
        {R"({"to": "12", "tw": "3,"})", false, ""},  // an owner that is no number
    };
    for (const Case& c : cases) {
        net::Json record = UserRecord();
        // The base record has an empty "tw". Removing it makes the cases that leave the key out
        // test a missing key and not an empty one.
        record.erase("tw");
        net::Json patch = net::Json::parse(c.patch);
        for (auto& [k, v] : patch.items()) record[k] = v;
        // Signing in again refreshes the badge, so the third case also proves that a badge shown
        // by the second is hidden again.
        ServerSignsIn(record);
        // FindDeep also finds inactive objects, whereas the fixture's Find would return nullptr
        // for a hidden badge.
        GameObject* badge = canvas().FindDeep("waitingTeamObj");
        EXPECT_EQ(badge->activeSelf(), c.shown) << c.patch;
        if (c.shown) {
            EXPECT_EQ(badge->GetChild(0)->GetComponent<Text>()->text, c.count) << c.patch;
        }
    }
}

TEST_F(MenuSceneTest, TheWaitingFriendsBadgeShowsTheNumberOfRequests) {
    ServerSignsIn(UserRecord());
    GameObject* badge = canvas().FindDeep("waitingFriendObj");
    EXPECT_FALSE(badge->activeSelf());
    UserManager::AddToWaitingFriends(3, "veli");
    UserManager::AddToWaitingFriends(4, "ayşe");
    // The list was changed directly and not through a server event, so the badge has to be
    // refreshed by hand.
    Main::Instance->SetWaitingFriendCount();
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(badge->GetChild(0)->GetComponent<Text>()->text, "2");
    UserManager::RemoveFromWaitingFriends(3);
    UserManager::RemoveFromWaitingFriends(4);
    Main::Instance->SetWaitingFriendCount();
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(MenuSceneTest, TheBlockingNoticeQuitsTheApplication) {
    Menu::Instance->ShowNotificationDC();
    GameObject* n = Find("NotificationDC");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(app->quitRequested());
    Click("NotificationDCClose");
    EXPECT_TRUE(app->quitRequested());
}

// Five presses go one step each: close "b", close "a", return from the profile to the settings
// menu, close the settings, and finally do nothing.
TEST_F(MenuSceneTest, EscapeClosesTheTopmostNotificationThenStepsBackThroughSettings) {
    // The key is released and another frame run, so that the next call counts as a new press and
    // not as a held key.
    auto escape = [&] {
        app->input().PressKey(Key::Escape);
        app->Frame(0.02f);
        app->input().ReleaseKey(Key::Escape);
        app->Frame(0.02f);
    };
    Menu::Instance->OpenScreen(Menu::kSettings);
    // Gives the settings pop-up time to finish opening before a page is chosen; the same wait
    // follows its closing below.
    RunFor(0.62);
    Settings::Instance->OpenScreen(Settings::kProfile);
    Menu::Instance->ShowNotification("a");
    Menu::Instance->ShowNotification("b");
    escape();
    ASSERT_EQ(CountNamed("Notification"), 1);
    EXPECT_EQ(Find("Notification")->FindDeep("NotificationText")->GetComponent<Text>()->text, "a");
    escape();
    EXPECT_EQ(CountNamed("Notification"), 0);
    escape();
    EXPECT_EQ(Settings::Instance->shownScreen(), Settings::kMenu);
    escape();
    RunFor(0.62);
    EXPECT_EQ(Settings::Instance, nullptr);
    escape();  // nothing left to close on the main screen
    EXPECT_EQ(CurrentScreen(), "Main");
    EXPECT_FALSE(app->quitRequested());
}

TEST_F(MenuSceneTest, TheMainScreenFollowsTheServerEventsThatChangeWhatItShows) {
    net::Json record = UserRecord();
    record["to"] = 12;  // the user owns its team, so it sees join requests
    ServerSignsIn(record);
    GameObject* friends = canvas().FindDeep("waitingFriendObj");
    GameObject* team = canvas().FindDeep("waitingTeamObj");
    // The payload is passed as raw text, so it is parsed as a server message would be, and the
    // frame afterwards delivers it.
    auto deliver = [&](const char* event, const char* payload) {
        ASSERT_TRUE(socket->InjectRaw(event, payload)) << payload;
        app->Frame(0.02f);
    };
    deliver("friendRequest", R"({"id":5,"name":"can"})");
    deliver("friendRequest", R"({"id":6,"name":"ece"})");
    EXPECT_TRUE(friends->activeSelf());
    EXPECT_EQ(friends->GetChild(0)->GetComponent<Text>()->text, "2");
    // Removes request 5 and keeps request 6, so the badge falls from 2 to 1.
    deliver("friendDeclined", R"({"id":5})");
    EXPECT_EQ(friends->GetChild(0)->GetComponent<Text>()->text, "1");
    deliver("teamRequest", R"({"waiting":"5,15,"})");
    EXPECT_TRUE(team->activeSelf());
    EXPECT_EQ(team->GetChild(0)->GetComponent<Text>()->text, "2");
    // The amount is the new balance and not a gain: the 1500 coins become 2000, not 3500.
    deliver("daily", R"({"coin":2000})");
    EXPECT_EQ(TextOf("coinText").text, "2000");
    deliver("updateCoinAndTicket", R"({"co":1900,"ti":4})");
    EXPECT_EQ(TextOf("coinText").text, "1900");
    EXPECT_EQ(TextOf("ticketText").text, "4");

    // An empty league table is told only on the leagues screen; signing out hides the friend badge only.
    deliver("allLeagues", R"({"data":[]})");
    EXPECT_EQ(Find("Notification"), nullptr);
    deliver("signout", "{}");
    EXPECT_FALSE(friends->activeSelf());
    EXPECT_TRUE(team->activeSelf()) << "the team badge is left as it was";
    EXPECT_EQ(TextOf("coinText").text, "0");
}

// The banner waits so that brief gaps do not flash it: it is absent about 0.52 s after the loss
// and present at about 1.12 s. Reconnecting removes it within two frames.
TEST_F(MenuSceneTest, ALostConnectionShowsABannerAfterAMomentUntilItIsBack) {
    socket->InjectDisconnect("transport close");
    app->Frame(0.02f);
    RunFor(0.5);
    EXPECT_EQ(Find("ConnectionBanner"), nullptr) << "a short gap shows nothing";
    RunFor(0.6);
    GameObject* banner = Find("ConnectionBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->FindDeep("connectionText")->GetComponent<Text>()->text, "SUNUCUYA BAĞLANILIYOR…");
    EXPECT_EQ(CountNamed("ConnectionBanner"), 1);
    socket->InjectConnect("me2");
    RunFor(0.04);
    EXPECT_EQ(CountNamed("ConnectionBanner"), 0);
}
