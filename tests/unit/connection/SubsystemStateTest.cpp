// What the friend, team, disc, daily, league and room events do to the client state, and which screen
// they refresh.
#include "ConnectionFixture.h"

class SubsystemState : public ConnectionTest {
  protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        EnterMenu();
        SignIn();
        hooks->calls.clear();
        socket().ClearEmits();
    }
    const net::Json& user() { return *UserManager::user; }
};

TEST(CommaLists, CountIsPiecesMinusOneAndRemovalMatchesWholeEntries) {
    EXPECT_EQ(CommaListCount(""), 0);
    EXPECT_EQ(CommaListCount("4,"), 1);
    EXPECT_EQ(CommaListCount("0,3,7,"), 3);
    EXPECT_EQ(CommaListRemove("5,15,", "5"), "15,");
    EXPECT_EQ(CommaListRemove("5,15,", "15"), "5,");
    EXPECT_EQ(CommaListRemove("15,", "5"), "15,");
    EXPECT_EQ(CommaListRemove("7,", "7"), "");
    EXPECT_EQ(CommaListRemove("7,8,7,", "7"), "8,7,") << "only the first";
    EXPECT_EQ(CommaListRemove("", "7"), "");
}

TEST_F(SubsystemState, FriendEventsKeepArrivalOrderAndRefreshTheScreenOnShow) {
    DeliverRaw("waitingFriends", R"({"data":[{"id":3,"name":"veli"}]})");
    DeliverRaw("friendRequest", R"({"id":5,"name":"can"})");
    DeliverRaw("friendRequest", R"({"id":5,"name":"can"})");
    EXPECT_EQ(UserManager::waitingFriends->dump(),
              R"([{"id":3,"name":"veli"},{"id":5,"name":"can"},{"id":5,"name":"can"}])");
    EXPECT_EQ(hooks->calls, std::vector<std::string>(3, "MainSetWaitingFriendCount"));

    hooks->screen = "Friends";
    hooks->calls.clear();
    DeliverRaw("friendAccepted",
               R"({"data":{"id":5.8,"n":"can","t":"Kartallar","ti":2,"l":7,"tl":3,"s":1}})");
    EXPECT_EQ(UserManager::waitingFriends->dump(), R"([{"id":3,"name":"veli"},{"id":5,"name":"can"}])");
    EXPECT_EQ(
        UserManager::acceptedFriends->dump(),
        R"([{"id":5.8,"name":"can","team":"Kartallar","teamIcon":2,"league":7,"teamLeague":3,"status":1}])");
    EXPECT_EQ(hooks->calls,
              (std::vector<std::string>{"FriendsSetWaitingFriendCount", "FriendsRefreshWaitingList",
                                        "FriendsRefreshWaitingList", "FriendsShowFriends"}));

    hooks->calls.clear();
    DeliverRaw("friendDeclined", R"({"id":99})");  // not in the list: only the badge
    EXPECT_EQ(UserManager::waitingFriends->size(), 2u);
    EXPECT_EQ(hooks->calls,
              (std::vector<std::string>{"FriendsSetWaitingFriendCount", "FriendsRefreshWaitingList"}));

    hooks->calls.clear();
    DeliverRaw("friendUpdate", R"({"id":5,"status":2})");
    DeliverRaw("friendUpdate", R"({"id":77,"status":0})");
    EXPECT_EQ(UserManager::acceptedFriends->at(0).at("status"), 2);
    EXPECT_TRUE(hooks->calls.empty()) << "the friends screen does not show status";

    DeliverRaw("friendRemove", R"({"id":5})");
    EXPECT_TRUE(UserManager::acceptedFriends->empty());
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"FriendsShowFriends"});
}

TEST_F(SubsystemState, FriendStatusRedrawsTheOpenInvitePanelOnThePlayScreen) {
    DeliverRaw("acceptedFriends", R"({"data":[{"id":4,"n":"can","t":"-1","ti":-1,"l":25,"tl":-1,"s":1}]})");
    hooks->screen = "Play";
    hooks->invitePanel = true;
    DeliverRaw("friendUpdate", R"({"id":4,"status":2})");
    DeliverRaw("friendRemove", R"({"id":4})");
    EXPECT_EQ(hooks->calls, std::vector<std::string>(2, "PlayPrePlayInviteUpdate"));
}

TEST_F(SubsystemState, FriendEventsWhileSignedOutAreDropped) {
    DeliverRaw("signout", "{}");
    hooks->calls.clear();
    DeliverRaw("friendRequest", R"({"id":5,"name":"can"})");
    DeliverRaw("waitingFriends", R"({"data":[]})");
    EXPECT_EQ(UserManager::waitingFriends, nullptr);
    EXPECT_TRUE(hooks->calls.empty());
}

TEST_F(SubsystemState, TeamAcceptForMeSetsMembershipOnlyAndForOthersTrimsTheWaitingList) {
    DeliverRaw("teamAccept", R"({"userID":12,"teamID":9,"tl":4})");
    EXPECT_EQ(user().at("t"), 9);
    EXPECT_EQ(user().at("tl"), 4);
    EXPECT_TRUE(socket().Emits().empty()) << "no teamShow for my own acceptance";

    DeliverRaw("teamRequest", R"({"waiting":"5,15,"})");
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"MainSetWaitingTeamCount"});
    hooks->calls.clear();
    DeliverRaw("teamAccept", R"({"userID":5,"teamID":9,"tl":4})");
    EXPECT_EQ(user().at("tw"), "15,");
    DeliverRaw("teamDecline", R"({"userID":15})");
    EXPECT_EQ(user().at("tw"), "");
    DeliverRaw("teamDecline", R"({"userID":12})");  // a copy naming me: nothing
    EXPECT_EQ(socket().Emits(), std::vector<std::string>(2, R"(42["teamShow",{"myID":12}])"));
    EXPECT_EQ(hooks->calls, std::vector<std::string>(2, "TeamSetWaitingTeamCount"));

    // Without "tw" the record is left alone but the team view is still asked for.
    UserManager::user->erase("tw");
    socket().ClearEmits();
    DeliverRaw("teamAccept", R"({"userID":5,"teamID":9,"tl":4})");
    EXPECT_FALSE(user().contains("tw"));
    EXPECT_EQ(socket().Emits(), std::vector<std::string>{R"(42["teamShow",{"myID":12}])"});
}

TEST_F(SubsystemState, LeavingATeamKeepsItsLeagueAndCreatingOneChargesCoins) {
    DeliverRaw("teamCreate", R"({"data":{"id":9.6,"coin":400.2,"tl":25}})");
    EXPECT_EQ(user().at("t"), 9);
    EXPECT_EQ(user().at("co"), 400);
    EXPECT_EQ(user().at("tl"), 25);
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"ShowNotification teamCreated"});
    for (const char* event : {"teamLeave", "teamBanish"}) {
        (*UserManager::user)["t"] = 9;
        Deliver(event, net::Json());
        EXPECT_EQ(user().at("t"), -1) << event;
        EXPECT_EQ(user().at("tl"), 25) << event;
    }
    (*UserManager::user)["t"] = 9;
    DeliverRaw("teamDismiss", R"({"waiting":"3,"})");
    EXPECT_EQ(user().at("t"), -1);
    EXPECT_EQ(user().at("tw"), "3,");
}

TEST_F(SubsystemState, DiscAnswersAppendToBoughtDiscsAndReplaceTheSelection) {
    EXPECT_EQ(CommaListCount(user().at("bd").get<std::string>()), 2);
    DeliverRaw("discBuy", R"({"disc":"7","coin":900})");
    EXPECT_EQ(user().at("bd"), "0,4,7,");
    EXPECT_EQ(CommaListCount(user().at("bd").get<std::string>()), 3);
    EXPECT_EQ(user().at("co"), 900);
    EXPECT_TRUE(hooks->calls.empty()) << "the shop is closed";
    hooks->screen = "Shop";
    DeliverRaw("discBuy", R"({"disc":"8","coin":800})");
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"ShopSetCoinAndTicket", "ShopSetDiscs"}));
    DeliverRaw("discSelect", R"({"disc":"7"})");
    EXPECT_EQ(user().at("d"), "7");

    // A record without "bd" gets one.
    UserManager::user->erase("bd");
    DeliverRaw("discBuy", R"({"disc":"4","coin":700})");
    EXPECT_EQ(user().at("bd"), "4,");
}

TEST_F(SubsystemState, DailyAnswerReplacesCoinsOrTickets) {
    DeliverRaw("daily", R"({"coin":2000})");
    EXPECT_EQ(user().at("co"), 2000);
    EXPECT_EQ(user().at("ti"), 3);
    DeliverRaw("daily", R"({"ticket":5})");
    EXPECT_EQ(user().at("co"), 2000);
    EXPECT_EQ(user().at("ti"), 5);
    DeliverRaw("daily", R"({})");
    EXPECT_EQ(user().at("ti"), 5);
    EXPECT_EQ(hooks->calls, std::vector<std::string>(2, "MainSetCoinAndTicket"));
}

TEST_F(SubsystemState, LeagueTablesGoToTheScreenThatShowsThem) {
    const char* table = R"({"data":[{"u":"ali","ls":3,"w":1,"c":"TR"},{"u":"can","ls":2,"w":0,"c":"US"}]})";
    hooks->screen = "Play";
    DeliverRaw("userLeagues", table);
    DeliverRaw("teamLeagues", table);  // not for the play screen
    hooks->screen = "Leagues-Team";
    DeliverRaw("userLeagues", table);
    DeliverRaw("teamLeagues", table);
    DeliverRaw("allTeamLeagues", table);
    DeliverRaw("allLeagues", R"({"data":[]})");
    hooks->screen = "Main";
    DeliverRaw("allLeagues", table);
    EXPECT_EQ(hooks->calls,
              (std::vector<std::string>{"PlaySetLeaderboard 2", "LeaguesSetMyLeaderboard 2",
                                        "LeaguesSetMyLeaderboard 2", "LeaguesSetListSelectedLeague 2",
                                        "ShowNotification Bu ligde kimse yok"}));
}

TEST_F(SubsystemState, RoomRecordFollowsFoundUpdateAndLeave) {
    hooks->screen = "Play";
    DeliverRaw(
        "roomFound",
        R"({"room":{"n":"room1","o":"me","s":"waiting","h":0,"red":[{"id":"me"}],"blue":[]},"team":"red"})");
    EXPECT_EQ(UserManager::room->at("n"), "room1");
    EXPECT_EQ(UserManager::team, "red");
    DeliverRaw("roomUpdate", R"({"room":{"n":"room1","s":"waiting","red":[{"id":"me"},{"id":"x"}]}})");
    EXPECT_EQ(UserManager::room->at("red").size(), 2u);
    DeliverRaw("roomLeave", R"({"username":"x","room":[{"n":"room1","s":"waiting","red":[{"id":"me"}]}]})");
    EXPECT_EQ(UserManager::room->at("red").size(), 1u);
    DeliverRaw("roomLeave", R"({"username":"me","room":[]})");
    EXPECT_EQ(UserManager::room, nullptr);
    EXPECT_EQ(UserManager::team, "red") << "the side is only replaced by the next roomFound";
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"PlayFindMatchUpdate", "PlayFindMatchUpdate",
                                                      "PlayFindMatchUpdate", "PlayRoomLeft"}));
}

TEST_F(SubsystemState, AnotherPlayerLeavingTheMatchRemovesHisDiscAndNotThePlayScreen) {
    DeliverRaw("roomFound", R"({"room":{"n":"room1","s":"passive"},"team":"blue"})");
    LoadScene("Online");
    hooks->calls.clear();
    DeliverRaw("roomLeave", R"({"username":"x","room":[{"n":"room1","s":"passive"}]})");
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"GameDestroyPlayer x"});
}

TEST_F(SubsystemState, InvitationsAreDroppedInARoomAndAcceptancesNeedTheOpenLobby) {
    DeliverRaw("matchInvite", R"({"id":7.5,"name":"veli","rname":"room3"})");
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"ShowMatchInvite 7 veli room3"});
    DeliverRaw("roomFound", R"({"room":{"n":"room1"},"team":"red"})");
    hooks->calls.clear();
    DeliverRaw("matchInvite", R"({"id":7,"name":"veli","rname":"room3"})");
    EXPECT_TRUE(hooks->calls.empty());

    hooks->screen = "Play";
    DeliverRaw("matchInviteAccepted", R"({"r":"room3"})");
    EXPECT_TRUE(socket().Emits().empty()) << "lobby closed";
    hooks->friendLobby = true;
    hooks->invitePanel = true;
    DeliverRaw("matchInviteAccepted", R"({"r":"room3"})");
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"PlayCloseInvitePanel"});
    EXPECT_EQ(
        socket().LastEmit(),
        R"(42["matchFind",{"discID":"4","lastMatches":"w,l,","username":"ali","myID":12,"tn":"","room":"room3"}])");
}

TEST_F(SubsystemState, TeamAndProfileAnswersReachTheirPanels) {
    DeliverRaw("teamShow", R"({"data":{"i":1,"n":"K","l":3,"o":12,"w":[],"m":[]}})");
    DeliverRaw("teamList", R"({"data":[{"id":1,"n":"K","m":"1,2,"},{"id":2,"n":"L","m":""}]})");
    DeliverRaw("teamFind", R"({"data":{"id":1,"n":"K","m":"1,"}})");
    DeliverRaw("teamBanishUser", R"({"id":44})");
    DeliverRaw("userInfo", R"({"data":{"id":4,"u":"can"}})");  // friends screen not showing
    hooks->screen = "Friends";
    DeliverRaw("userInfo", R"({"data":{"id":4,"u":"can"}})");
    EXPECT_EQ(hooks->calls,
              (std::vector<std::string>{"TeamShowLoad", "TeamListLoad 2", "TeamFindLoad",
                                        "TeamRemoveMemberRow 44", R"(FriendsInfoLoad {"id":4,"u":"can"})"}));
}
