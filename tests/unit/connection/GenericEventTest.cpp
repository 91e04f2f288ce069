// "onlineCount", "updateCoinAndTicket" and "notification", and how they reach the screens.
#include "ConnectionFixture.h"

class GenericEvents : public ConnectionTest {};

TEST_F(GenericEvents, OnlineCountIsTruncatedAndRefreshesOnlyTheShowingPlayScreen) {
    EnterMenu();
    hooks->screen = "Main";
    DeliverRaw("onlineCount", R"({"c":12.7})");
    EXPECT_EQ(SocketManager::Instance->onlineCount, 12);
    EXPECT_TRUE(hooks->calls.empty());

    hooks->screen = "Play";
    DeliverRaw("onlineCount", R"({"c":-3.9})");
    EXPECT_EQ(SocketManager::Instance->onlineCount, -3);
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"PlayUpdateOnlineCount"});

    // The same screen name in another scene is not the menu's Play screen.
    hooks->calls.clear();
    LoadScene("Online");
    DeliverRaw("onlineCount", R"({"c":40})");
    EXPECT_EQ(SocketManager::Instance->onlineCount, 40);
    EXPECT_TRUE(hooks->calls.empty());
}

TEST_F(GenericEvents, CoinsAndTicketsAreReplacedKeyByKeyAndRoutedToTheShowingScreen) {
    EnterMenu();
    SignIn();
    struct Case {
        const char* screen;
        const char* payload;
        double co, ti;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"Main", R"({"ti":7})", 1500, 7, {"MainSetCoinAndTicket"}},  // only "ti": coins stay
        {"Play",
         R"({"co":20,"ti":1})",
         20,
         1,
         {"MainSetCoinAndTicket", "MainSetCoinAndTicket", "PlaySetCoinAndTicket"}},
        {"Shop", R"({"co":35})", 35, 1, {"MainSetCoinAndTicket", "ShopSetCoinAndTicket"}},
        {"Friends", R"({"co":36})", 36, 1, {"MainSetCoinAndTicket"}},
        {"Play", R"({})", 36, 1, {"PlaySetCoinAndTicket"}},
    };
    for (const auto& c : cases) {
        hooks->screen = c.screen;
        hooks->calls.clear();
        DeliverRaw("updateCoinAndTicket", c.payload);
        EXPECT_EQ(UserManager::user->at("co").get<double>(), c.co) << c.payload;
        EXPECT_EQ(UserManager::user->at("ti").get<double>(), c.ti) << c.payload;
        EXPECT_EQ(hooks->calls, c.calls) << c.payload;
    }
}

TEST_F(GenericEvents, CoinsAndTicketsWhileSignedOutChangeNothing) {
    EnterMenu();
    DeliverRaw("updateCoinAndTicket", R"({"co":20,"ti":1})");
    EXPECT_EQ(UserManager::user, nullptr);
    EXPECT_TRUE(hooks->calls.empty());
}

TEST_F(GenericEvents, NotificationShowsInTheMenuAndIsDroppedInAMatch) {
    EnterMenu();
    DeliverRaw("notification", R"({"msg":"wrongPassword"})");
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"ShowNotification wrongPassword"});

    hooks->calls.clear();
    LoadScene("Online");
    DeliverRaw("notification", R"({"msg":"inGame"})");
    LoadScene("Menu");
    app->Frame(0.02f);
    EXPECT_TRUE(hooks->calls.empty()) << "a dropped notification is never shown later";
}

TEST_F(GenericEvents, ClientStateJsonShowsTheStateWithTheCredentialMasked) {
    EnterMenu();
    net::Json empty = ClientStateJson();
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
