// The state and preference parts of the sign-in, sign-up and sign-out answers.
#include "ConnectionFixture.h"

class Account : public ConnectionTest {};

TEST_F(Account, ManualSignInStoresTheCredentialAndRedrawsTheProfile) {
    EnterMenu();
    hooks->popup = "Settings";
    SignIn();
    ASSERT_NE(UserManager::user, nullptr);
    EXPECT_EQ(UserManager::user->at("u"), "ali");
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 1);
    EXPECT_EQ(StoredPrefs::GetString("username"), "ali");
    EXPECT_EQ(StoredPrefs::GetString("password"), "tok");
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"MainSetCoinAndTicket", "MainSetWaitingFriendCount",
                                                      "MainSetWaitingTeamCount", "SettingsDrawProfile"}));
}

TEST_F(Account, AutomaticSignInWritesNoPreferenceAndDrawsNoProfile) {
    StoredPrefs::SetInt("autoLogin", 1);
    StoredPrefs::SetString("username", "stored");
    StoredPrefs::SetString("password", "old");
    EnterMenu();
    hooks->popup = "Settings";
    SignIn();
    EXPECT_EQ(StoredPrefs::GetString("username"), "stored");
    EXPECT_EQ(StoredPrefs::GetString("password"), "old");
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"MainSetCoinAndTicket", "MainSetWaitingFriendCount",
                                                      "MainSetWaitingTeamCount"}));
}

TEST_F(Account, AWaitingDailyRewardClosesSettingsAndOpensTheDailyScreen) {
    EnterMenu();
    hooks->popup = "Settings";
    DeliverRaw("signin", R"({"data":{"id":1,"u":"ali","pw":"tok","dai":true,"day":2}})");
    EXPECT_EQ(hooks->calls,
              (std::vector<std::string>{"MainSetCoinAndTicket", "MainSetWaitingFriendCount",
                                        "MainSetWaitingTeamCount", "CloseSettingsPopup", "OpenScreen 9"}));
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 1);
}

TEST_F(Account, ASecondSignInReplacesTheRecordAndEmptiesTheFriendListsButKeepsTheRoom) {
    EnterMenu();
    SignIn();
    DeliverRaw("waitingFriends", R"({"data":[{"id":3,"name":"veli"}]})");
    DeliverRaw("acceptedFriends", R"({"data":[{"id":4,"n":"can","t":"-1","ti":-1,"l":25,"tl":-1,"s":1}]})");
    DeliverRaw("roomFound", R"({"room":{"n":"room1","s":"waiting"},"team":"blue"})");
    std::shared_ptr<net::Json> before = UserManager::user;

    DeliverRaw("signin", R"({"data":{"id":13,"u":"can","pw":"t2","dai":false}})");
    EXPECT_NE(UserManager::user, before);
    EXPECT_EQ(UserManager::user->at("u"), "can");
    EXPECT_FALSE(UserManager::user->contains("co")) << "the old record's keys are gone";
    EXPECT_EQ(*UserManager::waitingFriends, net::Json::array());
    EXPECT_EQ(*UserManager::acceptedFriends, net::Json::array());
    ASSERT_NE(UserManager::room, nullptr);
    EXPECT_EQ(UserManager::room->at("n"), "room1");
    EXPECT_EQ(UserManager::team, "blue");
}

TEST_F(Account, SignOutClearsTheStateAndTheThreeStoredValues) {
    StoredPrefs::SetInt("music", 1);
    EnterMenu();
    SignIn();
    DeliverRaw("roomFound", R"({"room":{"n":"room1"},"team":"red"})");
    UserManager::leagues = std::make_shared<net::Json>(net::Json::object());
    hooks->popup = "Settings";
    hooks->calls.clear();
    DeliverRaw("signout", "{}");
    EXPECT_EQ(UserManager::user, nullptr);
    EXPECT_EQ(UserManager::waitingFriends, nullptr);
    EXPECT_EQ(UserManager::acceptedFriends, nullptr);
    EXPECT_EQ(UserManager::leagues, nullptr);
    EXPECT_EQ(UserManager::room, nullptr);
    EXPECT_FALSE(UserManager::team.has_value());
    for (const char* key : {"autoLogin", "username", "password"})
        EXPECT_FALSE(StoredPrefs::HasKey(key)) << key;
    EXPECT_EQ(StoredPrefs::GetInt("music"), 1) << "other preferences stay";
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"MainSetCoinAndTicket", "MainSetWaitingFriendCount",
                                                      "SettingsDrawProfile"}));
}

TEST_F(Account, SignUpAnswerAsksToSignInAndBringsTheSignInFormForward) {
    EnterMenu();
    hooks->popup = "Settings";
    DeliverRaw("signup", "{}");
    EXPECT_EQ(hooks->calls,
              (std::vector<std::string>{"ShowNotification successSignup", "SettingsShowSigninForm"}));
    EXPECT_EQ(UserManager::user, nullptr);
}

TEST_F(Account, TrainingAnswersChangeSceneOnlyWhenSignedInAndNeverStackLoads) {
    EnterMenu();
    Deliver("trainingPlay", net::Json());
    EXPECT_EQ(app->scenes().activeName(), "Menu") << "signed out";
    SignIn();
    socket().Inject("trainingPlay");
    socket().Inject("trainingExit");  // arrives in the same frame: must not replace the pending load
    app->Frame(0.02f);
    EXPECT_EQ(app->scenes().activeName(), "Offline");
    Deliver("trainingExit", net::Json());
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}
