// "onlineCount", "updateCoinAndTicket" and "notification": the state they change and the notices they
// give the screens (which show them: tests/unit/menu, tests/unit/play).
#include "ConnectionFixture.h"

// Feeds the three general-purpose events through the fake socket and checks the state they leave
// and the notices they publish. The count is told in any scene tried here, coins need a signed-in
// user, and a notification needs the menu. The last test reads the same state back through
// ClientStateJson.
class GenericEvents : public ConnectionTest {};

TEST_F(GenericEvents, OnlineCountIsTruncatedAndToldInEveryScene) {
    EnterMenu();
    DeliverRaw("onlineCount", R"({"c":12.7})");
    EXPECT_EQ(SocketManager::Instance->onlineCount, 12);
    // Truncation is towards zero: -3.9 gives -3, where rounding down would give -4.
    DeliverRaw("onlineCount", R"({"c":-3.9})");
    EXPECT_EQ(SocketManager::Instance->onlineCount, -3);
    LoadScene("Online");
    DeliverRaw("onlineCount", R"({"c":40})");
    EXPECT_EQ(SocketManager::Instance->onlineCount, 40);
    EXPECT_EQ(notices->lines, std::vector<std::string>(3, "OnlineCountChanged"));
}

TEST_F(GenericEvents, CoinsAndTicketsAreReplacedKeyByKey) {
    EnterMenu();
    SignIn();
    struct Case {
        const char* payload;
        double co, ti;
    };
    // The cases run in order on one record, so each builds on the one before: from 1500 coins and
    // 3 tickets to 1500 and 7, then 20 and 1, then 35 and 1. The empty object changes nothing but
    // still gives the notice.
    const Case cases[] = {
        {R"({"ti":7})", 1500, 7},  // only "ti": coins stay
        {R"({"co":20,"ti":1})", 20, 1},
        {R"({"co":35})", 35, 1},
        {R"({})", 35, 1},
    };
    for (const auto& c : cases) {
        notices->lines.clear();
        DeliverRaw("updateCoinAndTicket", c.payload);
        EXPECT_EQ(UserManager::user->at("co").get<double>(), c.co) << c.payload;
        EXPECT_EQ(UserManager::user->at("ti").get<double>(), c.ti) << c.payload;
        EXPECT_EQ(notices->lines, std::vector<std::string>{"CoinsAndTicketsChanged"}) << c.payload;
    }
}

// Without a record there is nowhere to put the values, so the event is dropped with no record
// created and no notice given.
TEST_F(GenericEvents, CoinsAndTicketsWhileSignedOutChangeNothing) {
    EnterMenu();
    DeliverRaw("updateCoinAndTicket", R"({"co":20,"ti":1})");
    EXPECT_EQ(UserManager::user, nullptr);
    EXPECT_TRUE(notices->lines.empty());
}

TEST_F(GenericEvents, NotificationIsToldInTheMenuAndDroppedInAMatch) {
    EnterMenu();
    DeliverRaw("notification", R"({"msg":"wrongPassword"})");
    EXPECT_EQ(notices->lines, std::vector<std::string>{"NotificationArrived wrongPassword"});

    notices->lines.clear();
    LoadScene("Online");
    DeliverRaw("notification", R"({"msg":"inGame"})");
    LoadScene("Menu");
    // One more frame lets the reloaded menu start, which is when a notification held back would
    // turn up.
    app->Frame(0.02f);
    EXPECT_TRUE(notices->lines.empty()) << "a dropped notification is never shown later";
}

TEST_F(GenericEvents, ClientStateJsonShowsTheStateWithTheCredentialMasked) {
    EnterMenu();
    net::Json empty = ClientStateJson();
    // The full text is compared, so the key order counts too. The friend lists are null before
    // sign-in and empty arrays after it.
    EXPECT_EQ(empty.dump(),
              R"({"user":null,"room":null,"team":null,"waitingFriends":null,"acceptedFriends":null,)"
              R"("onlineCount":0,"connected":true,"socketId":"me"})");
    SignIn();
    DeliverRaw("roomFound", R"({"room":{"n":"room1"},"team":"blue"})");
    DeliverRaw("onlineCount", R"({"c":3})");
    net::Json state = ClientStateJson();
    EXPECT_EQ(state["user"]["u"], "ali");
    EXPECT_EQ(state["user"]["pw"], "***");
    EXPECT_EQ(UserManager::user->at("pw"), "tok") << "masked in the copy only";
    EXPECT_EQ(state["room"]["n"], "room1");
    EXPECT_EQ(state["team"], "blue");
    EXPECT_EQ(state["waitingFriends"], net::Json::array());
    EXPECT_EQ(state["onlineCount"], 3);
}
