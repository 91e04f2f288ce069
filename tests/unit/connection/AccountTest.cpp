// The state and preference parts of the sign-in, sign-up and sign-out answers, and the notice each one
// gives the screens (which show it: tests/unit/menu).
#include "ConnectionFixture.h"

// Plays the server's account answers into the fake socket, runs a frame so the handlers poll them,
// then compares UserManager, StoredPrefs and the notice log. Each test calls EnterMenu before its
// first message, because the connection and its handlers come with the menu. Tests of the
// automatic path store their preferences before that call. Where a test checks the whole log after
// an earlier sign-in, it empties the log first.
class Account : public ConnectionTest {};

// With no autoLogin stored, the answer counts as a sign-in by hand and its "u" and "pw" are
// written to the preferences. Nobody typed a password here: "tok" can only have come from the
// answer.
TEST_F(Account, ManualSignInStoresTheCredentialAndSaysItWasByHand) {
    EnterMenu();
    SignIn();
    // ASSERT rather than EXPECT, since the next line reads through the pointer and a null one
    // would end the whole run.
    ASSERT_NE(UserManager::user, nullptr);
    EXPECT_EQ(UserManager::user->at("u"), "ali");
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 1);
    EXPECT_EQ(StoredPrefs::GetString("username"), "ali");
    EXPECT_EQ(StoredPrefs::GetString("password"), "tok");
    EXPECT_EQ(notices->lines, std::vector<std::string>{"SignedIn byHand"});
}

// The stored name and password differ from the answer's "ali" and "tok", so a write would show.
// The answer comes before the 0.4 s delay of the automatic request has passed, and is still taken
// as automatic.
TEST_F(Account, AutomaticSignInWritesNoPreference) {
    StoredPrefs::SetInt("autoLogin", 1);
    StoredPrefs::SetString("username", "stored");
    StoredPrefs::SetString("password", "old");
    EnterMenu();
    SignIn();
    EXPECT_EQ(StoredPrefs::GetString("username"), "stored");
    EXPECT_EQ(StoredPrefs::GetString("password"), "old");
    EXPECT_EQ(notices->lines, std::vector<std::string>{"SignedIn"});
}

// "dai":true adds "daily" to the same notice instead of giving a second one. The short record also
// shows that coins, league and disc may be absent from an accepted answer.
TEST_F(Account, AWaitingDailyRewardIsToldWithTheSignIn) {
    EnterMenu();
    DeliverRaw("signin", R"({"data":{"id":1,"u":"ali","pw":"tok","dai":true,"day":2}})");
    EXPECT_EQ(notices->lines, std::vector<std::string>{"SignedIn byHand daily"});
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 1);
}

TEST_F(Account, ASecondSignInReplacesTheRecordAndEmptiesTheFriendListsButKeepsTheRoom) {
    EnterMenu();
    SignIn();
    DeliverRaw("waitingFriends", R"({"data":[{"id":3,"name":"veli"}]})");
    DeliverRaw("acceptedFriends", R"({"data":[{"id":4,"n":"can","t":"-1","ti":-1,"l":25,"tl":-1,"s":1}]})");
    DeliverRaw("roomFound", R"({"room":{"n":"room1","s":"waiting"},"team":"blue"})");
    // Holding the old record keeps it alive, so the new one cannot be placed at the same address
    // and the pointer comparison below is meaningful.
    std::shared_ptr<net::Json> before = UserManager::user;

    // This record has no "co", unlike the first with its 1500 coins, which tells a replacement
    // from a merge.
    DeliverRaw("signin", R"({"data":{"id":13,"u":"can","pw":"t2","dai":false}})");
    EXPECT_NE(UserManager::user, before);
    EXPECT_EQ(UserManager::user->at("u"), "can");
    EXPECT_FALSE(UserManager::user->contains("co")) << "the old record's keys are gone";
    // A new sign-in leaves empty arrays, not null pointers; only signing out brings the lists back
    // to null.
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
    // Filled by hand because no message in this test sets the leagues; without it the null check
    // below would prove nothing.
    UserManager::leagues = std::make_shared<net::Json>(net::Json::object());
    notices->lines.clear();
    DeliverRaw("signout", "{}");
    EXPECT_EQ(UserManager::user, nullptr);
    EXPECT_EQ(UserManager::waitingFriends, nullptr);
    EXPECT_EQ(UserManager::acceptedFriends, nullptr);
    EXPECT_EQ(UserManager::leagues, nullptr);
    EXPECT_EQ(UserManager::room, nullptr);
    EXPECT_FALSE(UserManager::team.has_value());
    // HasKey is asked because a removed key and a stored 0 or empty text are different states.
    for (const char* key : {"autoLogin", "username", "password"})
        EXPECT_FALSE(StoredPrefs::HasKey(key)) << key;
    EXPECT_EQ(StoredPrefs::GetInt("music"), 1) << "other preferences stay";
    EXPECT_EQ(notices->lines, std::vector<std::string>{"SignedOut"});
}

// Registering gives a notice and no user record; a "signin" answer is still needed to be signed
// in.
TEST_F(Account, SignUpAnswerIsToldAndSignsNobodyIn) {
    EnterMenu();
    DeliverRaw("signup", "{}");
    EXPECT_EQ(notices->lines, std::vector<std::string>{"SignedUp"});
    EXPECT_EQ(UserManager::user, nullptr);
}

TEST_F(Account, TrainingAnswersChangeSceneOnlyWhenSignedInAndNeverStackLoads) {
    EnterMenu();
    Deliver("trainingPlay", net::Json());
    EXPECT_EQ(app->scenes().activeName(), "Menu") << "signed out";
    SignIn();
    // Both events are queued before one Frame, so both handlers run before the scene load at the
    // end of that frame. If the second request won, the active scene would be "Menu" again instead
    // of "Offline".
    socket().Inject("trainingPlay");
    socket().Inject("trainingExit");  // arrives in the same frame: must not replace the pending load
    app->Frame(0.02f);
    EXPECT_EQ(app->scenes().activeName(), "Offline");
    Deliver("trainingExit", net::Json());
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}

// Whether a sign-in is by hand does not follow from the stored autoLogin alone: it is 1 from the
// start here, yet the form's sign-in after the refusal must replace the stored password.
TEST_F(Account, ASignInByHandAfterARefusedAutomaticOneIsRemembered) {
    StoredPrefs::SetInt("autoLogin", 1);
    StoredPrefs::SetString("username", "ali");
    StoredPrefs::SetString("password", "dropped-token");
    EnterMenu();
    RunFor(0.5);  // the automatic sign-in goes out
    DeliverRaw("notification", R"({"msg":"wrongPassword"})");
    EXPECT_EQ(UserManager::user, nullptr);
    SocketManager::Instance->Signin("ali", "secret");  // the form's sign-in
    DeliverRaw("signin", R"({"data":{"id":12,"u":"ali","pw":"new-token","dai":false}})");
    EXPECT_EQ(StoredPrefs::GetString("password"), "new-token");
    // Only the last notice is compared, because the refusal in the menu has already logged one of
    // its own.
    EXPECT_EQ(notices->lines.back(), "SignedIn byHand");
}

// After a loss the client sends its sign-in again first thing; the server's answer decides.
TEST_F(Account, AfterAReconnectTheSignInIsSentAgainAndARefusalSignsOutHere) {
    EnterMenu();
    SignIn();
    DeliverRaw("roomFound", R"({"room":{"n":"room1","s":"waiting"},"team":"red"})");
    notices->lines.clear();
    socket().ClearEmits();
    // A loss that will be retried clears room and team but keeps the user record, which a loss
    // without retry does not.
    socket().InjectDisconnect("transport close");
    app->Frame(0.02f);
    EXPECT_EQ(UserManager::room, nullptr) << "the server took the lost connection out of its room";
    EXPECT_FALSE(UserManager::team.has_value());
    ASSERT_NE(UserManager::user, nullptr) << "still signed in while it reconnects";
    socket().InjectConnect("me2");
    app->Frame(0.02f);
    // Exactly one message goes out, built from the "pw" of the last answer, with no call to Signin
    // in the test.
    EXPECT_EQ(socket().Emits(),
              std::vector<std::string>{R"(42["signin",{"type":0,"username":"ali","password":"tok"}])"});

    // Accepted: signed in again, and nothing is stored anew.
    StoredPrefs::SetString("password", "kept");
    DeliverRaw("signin", R"({"data":{"id":12,"u":"ali","pw":"tok","dai":false}})");
    EXPECT_EQ(StoredPrefs::GetString("password"), "kept");

    // Refused after the next loss (another device holds the account): signed out here, credential kept.
    socket().InjectDisconnect("ping timeout");
    // The loss and the new connection are handled in one frame here, and both notices still come,
    // in that order.
    socket().InjectConnect("me3");
    app->Frame(0.02f);
    DeliverRaw("notification", R"({"msg":"userOnline"})");
    EXPECT_EQ(UserManager::user, nullptr);
    EXPECT_EQ(socket().Preamble(), "") << "the refused credential is not sent on every reconnect";
    // The refusal ends only the running session; the stored preference is left for a later start.
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 1);
    // The resumed sign-in is told without "byHand", and the refusal gives "SignedOut" before the
    // notification itself, so a screen learns the state first and the reason second.
    EXPECT_EQ(notices->lines, (std::vector<std::string>{"ConnectionLost", "ConnectionRestored", "SignedIn",
                                                        "ConnectionLost", "ConnectionRestored", "SignedOut",
                                                        "NotificationArrived userOnline"}));
}

// With willRetry false there is no reconnect to wait for, so the user is dropped at once and the
// preamble emptied. "SignedOut" comes before "ConnectionLost" here, while a retried loss gives
// only "ConnectionLost".
TEST_F(Account, ASessionTheServerEndsSignsOutHereAndIsNotResumed) {
    EnterMenu();
    SignIn();
    notices->lines.clear();
    socket().InjectDisconnect("io server disconnect", /*willRetry=*/false);
    app->Frame(0.02f);
    EXPECT_EQ(UserManager::user, nullptr);
    EXPECT_TRUE(SocketManager::Instance->connectionEnded);
    EXPECT_EQ(socket().Preamble(), "");
    EXPECT_EQ(notices->lines, (std::vector<std::string>{"SignedOut", "ConnectionLost"}));
}
