// The connection object's life: one connection and one handler table for the whole run, the automatic
// sign-in, and the re-sign-in preamble.
#include "ConnectionFixture.h"

class Lifecycle : public ConnectionTest {};

TEST_F(Lifecycle, RegistersThe39HandlersOnceInTableOrderAndSurvivesMenuReloads) {
    EnterMenu();
    ASSERT_EQ(sockets.size(), 1u);
    const std::vector<std::string> table{"onlineCount",    "signin",          "signup",
                                         "signout",        "allLeagues",      "allTeamLeagues",
                                         "waitingFriends", "acceptedFriends", "friendRequest",
                                         "friendAccepted", "friendDeclined",  "friendRemove",
                                         "friendUpdate",   "userLeagues",     "teamShow",
                                         "teamAccept",     "teamDecline",     "teamBanishUser",
                                         "teamBanish",     "teamDismiss",     "teamCreate",
                                         "teamList",       "teamFind",        "teamLeave",
                                         "teamLeagues",    "discSelect",      "discBuy",
                                         "userInfo",       "roomFound",       "roomUpdate",
                                         "roomLeave",      "matchInvite",     "matchInviteAccepted",
                                         "notification",   "trainingPlay",    "trainingExit",
                                         "teamRequest",    "daily",           "updateCoinAndTicket"};
    EXPECT_EQ(socket().Registrations(), table);
    SocketManager* first = SocketManager::Instance;

    LoadScene("Online");
    EnterMenu();
    LoadScene("Offline");
    EnterMenu();
    EXPECT_EQ(sockets.size(), 1u) << "a second connection was made";
    EXPECT_EQ(SocketManager::Instance, first);
    EXPECT_EQ(socket().Registrations(), table) << "a handler was registered twice";
    ASSERT_NE(app->scenes().Find("UserManager"), nullptr);
    EXPECT_EQ(app->scenes().Find("UserManager")->scene(), &app->scenes().persistent());

    // The holder's connection still delivers events after the reloads.
    DeliverRaw("onlineCount", R"({"c":5})");
    EXPECT_EQ(SocketManager::Instance->onlineCount, 5);
}

TEST_F(Lifecycle, EventsThatArriveBeforeTheHandlersAreRegisteredAreDeliveredToThem) {
    // The server greets a new connection with the online count at once, often before the connection
    // object's first frame has registered its handlers.
    app->scenes().LoadScene("Menu");
    app->Frame(0.02f);  // the menu is loaded, the holder and its connection are made
    ASSERT_EQ(sockets.size(), 1u);
    ASSERT_TRUE(socket().InjectRaw("onlineCount", R"({"c":3})"));
    app->Frame(0.02f);  // the connection object's first frame
    app->Frame(0.02f);
    EXPECT_EQ(SocketManager::Instance->onlineCount, 3);
}

TEST_F(Lifecycle, AutomaticSignInIsSent04SecondsAfterTheFirstFrameOnlyWhenAutoLoginIs1) {
    StoredPrefs::SetInt("autoLogin", 1);
    StoredPrefs::SetString("username", "ali");
    StoredPrefs::SetString("password", "tok");
    EnterMenu();  // the second frame is the connection object's first
    for (int frame = 0; frame < 19; ++frame) app->Frame(0.02f);
    EXPECT_TRUE(socket().Emits().empty()) << "sent before 0.4 s";
    app->Frame(0.02f);
    app->Frame(0.02f);
    EXPECT_EQ(socket().Emits(),
              std::vector<std::string>{R"(42["signin",{"type":0,"username":"ali","password":"tok"}])"});
    RunFor(2.0);
    EXPECT_EQ(socket().Emits().size(), 1u) << "no retry";
}

// -1: a fresh install without the preference.
class NoAutomaticSignIn : public ConnectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoAutomaticSignIn, UnlessAutoLoginIs1) {
    if (GetParam() != -1) StoredPrefs::SetInt("autoLogin", GetParam());
    StoredPrefs::SetString("username", "ali");
    EnterMenu();
    RunFor(1.0);
    EXPECT_TRUE(socket().Emits().empty());
}

INSTANTIATE_TEST_SUITE_P(StoredValues, NoAutomaticSignIn, ::testing::Values(-1, 0, 2));

TEST_F(Lifecycle, SignInSetsTheReconnectPreambleAndSignOutClearsIt) {
    EnterMenu();
    EXPECT_EQ(socket().Preamble(), "");
    SignIn();
    EXPECT_EQ(socket().Preamble(), R"(42["signin",{"type":0,"username":"ali","password":"tok"}])");
    DeliverRaw("signout", "{}");
    EXPECT_EQ(socket().Preamble(), "");
}

TEST_F(Lifecycle, AThrowingOrBrokenHandlerInputNeverReachesTheMainLoop) {
    EnterMenu();
    DeliverRaw("signin", R"({"data":[1,2]})");
    DeliverRaw("roomLeave", "[]");
    EXPECT_EQ(socket().HandlerFailures(), 0);
}
