// What the friend, team, disc, daily, league and room events do to the client state. The screens they
// refresh are tested with those screens (tests/unit/menu, tests/unit/play, tests/unit/online).
#include "ConnectionFixture.h"

// Each test plays the server: it delivers events to a user signed in at the menu and reads the
// record they leave. The sign-in's own messages are cleared, so a test can compare the whole list
// of sent ones.
class SubsystemState : public ConnectionTest {
  protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        EnterMenu();
        SignIn();
        socket().ClearEmits();
    }
    // Looks the record up anew on each call, so it also follows a replaced record. It must not be
    // called after a "signout", when the pointer is null.
    const net::Json& user() { return *UserManager::user; }
};

// Every entry ends with its own comma, so "0,3,7," splits into four pieces, the last one empty,
// and counts as three.
TEST(CommaLists, CountIsPiecesMinusOneAndRemovalMatchesWholeEntries) {
    EXPECT_EQ(CommaListCount(""), 0);
    EXPECT_EQ(CommaListCount("4,"), 1);
    EXPECT_EQ(CommaListCount("0,3,7,"), 3);
    EXPECT_EQ(CommaListRemove("5,15,", "5"), "15,");
    EXPECT_EQ(CommaListRemove("5,15,", "15"), "5,");
    // A plain text search would find "5," inside "15," and leave "1"; only a whole entry may
    // match.
    EXPECT_EQ(CommaListRemove("15,", "5"), "15,");
    EXPECT_EQ(CommaListRemove("7,", "7"), "");
    EXPECT_EQ(CommaListRemove("7,8,7,", "7"), "8,7,") << "only the first";
    EXPECT_EQ(CommaListRemove("", "7"), "");
}

TEST_F(SubsystemState, FriendEventsKeepArrivalOrder) {
    DeliverRaw("waitingFriends", R"({"data":[{"id":3,"name":"veli"}]})");
    DeliverRaw("friendRequest", R"({"id":5,"name":"can"})");
    // The same request twice gives two entries: the list does not filter duplicates.
    DeliverRaw("friendRequest", R"({"id":5,"name":"can"})");
    EXPECT_EQ(UserManager::waitingFriends->dump(),
              R"([{"id":3,"name":"veli"},{"id":5,"name":"can"},{"id":5,"name":"can"}])");

    // The id 5.8 is cut to 5 for the search and removes only the first of the two entries with id
    // 5. The accepted friend keeps 5.8 as it was sent, while the short keys become long ones, such
    // as "tl" to "teamLeague".
    DeliverRaw("friendAccepted",
               R"({"data":{"id":5.8,"n":"can","t":"Kartallar","ti":2,"l":7,"tl":3,"s":1}})");
    EXPECT_EQ(UserManager::waitingFriends->dump(), R"([{"id":3,"name":"veli"},{"id":5,"name":"can"}])");
    EXPECT_EQ(
        UserManager::acceptedFriends->dump(),
        R"([{"id":5.8,"name":"can","team":"Kartallar","teamIcon":2,"league":7,"teamLeague":3,"status":1}])");

    DeliverRaw("friendDeclined", R"({"id":99})");  // not in the list
    EXPECT_EQ(UserManager::waitingFriends->size(), 2u);

    // Id 5 finds the friend stored as 5.8, again by the whole part, and his status goes from 1 to
    // 2. The unknown id 77 neither changes nor adds anything.
    DeliverRaw("friendUpdate", R"({"id":5,"status":2})");
    DeliverRaw("friendUpdate", R"({"id":77,"status":0})");
    EXPECT_EQ(UserManager::acceptedFriends->at(0).at("status"), 2);

    DeliverRaw("friendRemove", R"({"id":5})");
    EXPECT_TRUE(UserManager::acceptedFriends->empty());
}

// Signing out sets the lists to null. Neither a single request nor a complete list may create one
// again while nobody is signed in.
TEST_F(SubsystemState, FriendEventsWhileSignedOutAreDropped) {
    DeliverRaw("signout", "{}");
    DeliverRaw("friendRequest", R"({"id":5,"name":"can"})");
    DeliverRaw("waitingFriends", R"({"data":[]})");
    EXPECT_EQ(UserManager::waitingFriends, nullptr);
}

// The signed-in user has id 12, so "userID" decides which of the two meanings an event has.
TEST_F(SubsystemState, TeamAcceptForMeSetsMembershipOnlyAndForOthersTrimsTheWaitingList) {
    DeliverRaw("teamAccept", R"({"userID":12,"teamID":9,"tl":4})");
    EXPECT_EQ(user().at("t"), 9);
    EXPECT_EQ(user().at("tl"), 4);
    EXPECT_TRUE(socket().Emits().empty()) << "no teamShow for my own acceptance";

    DeliverRaw("teamRequest", R"({"waiting":"5,15,"})");
    EXPECT_EQ(user().at("tw"), "5,15,");
    // Takes "5," out of "5,15," and leaves the entry for 15, which the decline below then removes.
    DeliverRaw("teamAccept", R"({"userID":5,"teamID":9,"tl":4})");
    EXPECT_EQ(user().at("tw"), "15,");
    DeliverRaw("teamDecline", R"({"userID":15})");
    EXPECT_EQ(user().at("tw"), "");
    DeliverRaw("teamDecline", R"({"userID":12})");  // a copy naming me: nothing
    // Two requests, one for user 5 and one for user 15. Neither of the events that name user 12
    // sent one.
    EXPECT_EQ(socket().Emits(), std::vector<std::string>(2, R"(42["teamShow",{"myID":12}])"));

    // Without "tw" the record is left alone but the team view is still asked for.
    UserManager::user->erase("tw");
    // The two earlier requests are still recorded and would hide whether this event sends its own.
    socket().ClearEmits();
    DeliverRaw("teamAccept", R"({"userID":5,"teamID":9,"tl":4})");
    EXPECT_FALSE(user().contains("tw"));
    EXPECT_EQ(socket().Emits(), std::vector<std::string>{R"(42["teamShow",{"myID":12}])"});
}

// Fractions are cut off, not rounded: team id 9.6 becomes 9 and the balance 400.2 becomes 400.
// "coin" is the new balance, not the price.
TEST_F(SubsystemState, LeavingATeamKeepsItsLeagueAndCreatingOneChargesCoins) {
    DeliverRaw("teamCreate", R"({"data":{"id":9.6,"coin":400.2,"tl":25}})");
    EXPECT_EQ(user().at("t"), 9);
    EXPECT_EQ(user().at("co"), 400);
    EXPECT_EQ(user().at("tl"), 25);
    for (const char* event : {"teamLeave", "teamBanish"}) {
        (*UserManager::user)["t"] = 9;
        // Both events are sent without a payload, as they read none. The team is set again before
        // each, otherwise the second would find -1 already there and prove nothing.
        Deliver(event, net::Json());
        EXPECT_EQ(user().at("t"), -1) << event;
        EXPECT_EQ(user().at("tl"), 25) << event;
    }
    (*UserManager::user)["t"] = 9;
    DeliverRaw("teamDismiss", R"({"waiting":"3,"})");
    EXPECT_EQ(user().at("t"), -1);
    EXPECT_EQ(user().at("tw"), "3,");
}

// The team is gone whatever else the event carries: without a usable "waiting" text only the join-request
// list stays as it was.
TEST_F(SubsystemState, TeamDismissLeavesTheTeamEvenWithoutAWaitingText) {
    // A missing key, a value of the wrong kind and a payload that is no object at all have to end
    // the same way.
    for (const char* payload : {"{}", R"({"waiting":3})", "[]"}) {
        SCOPED_TRACE(payload);
        (*UserManager::user)["t"] = 9;
        (*UserManager::user)["tw"] = "5,";
        DeliverRaw("teamDismiss", payload);
        EXPECT_EQ(user().at("t"), -1);
        EXPECT_EQ(user().at("tw"), "5,");
    }
    (*UserManager::user)["t"] = 9;
    UserManager::user->erase("tw");
    // With no list in the record, the dismissal must not add an empty one.
    DeliverRaw("teamDismiss", "{}");
    EXPECT_EQ(user().at("t"), -1);
    EXPECT_FALSE(user().contains("tw"));
}

TEST_F(SubsystemState, DiscAnswersAppendToBoughtDiscsAndReplaceTheSelection) {
    EXPECT_EQ(CommaListCount(user().at("bd").get<std::string>()), 2);
    // The bought disc goes to the end with its comma, turning "0,4," into "0,4,7,". The coins are
    // replaced by the 900 in the answer, not reduced by it.
    DeliverRaw("discBuy", R"({"disc":"7","coin":900})");
    EXPECT_EQ(user().at("bd"), "0,4,7,");
    EXPECT_EQ(CommaListCount(user().at("bd").get<std::string>()), 3);
    EXPECT_EQ(user().at("co"), 900);
    DeliverRaw("discSelect", R"({"disc":"7"})");
    EXPECT_EQ(user().at("d"), "7");

    // A record without "bd" gets one.
    UserManager::user->erase("bd");
    // A missing list counts as an empty one, so the first purchase gives "4,".
    DeliverRaw("discBuy", R"({"disc":"4","coin":700})");
    EXPECT_EQ(user().at("bd"), "4,");
}

// Each answer carries a new total for one of the two and leaves the other alone. An empty object
// is valid and changes neither.
TEST_F(SubsystemState, DailyAnswerReplacesCoinsOrTickets) {
    DeliverRaw("daily", R"({"coin":2000})");
    EXPECT_EQ(user().at("co"), 2000);
    EXPECT_EQ(user().at("ti"), 3);
    DeliverRaw("daily", R"({"ticket":5})");
    EXPECT_EQ(user().at("co"), 2000);
    EXPECT_EQ(user().at("ti"), 5);
    DeliverRaw("daily", R"({})");
    EXPECT_EQ(user().at("ti"), 5);
}

TEST_F(SubsystemState, RoomRecordFollowsFoundUpdateAndLeave) {
    DeliverRaw(
        "roomFound",
        R"({"room":{"n":"room1","o":"me","s":"waiting","h":0,"red":[{"id":"me"}],"blue":[]},"team":"red"})");
    EXPECT_EQ(UserManager::room->at("n"), "room1");
    EXPECT_EQ(UserManager::team, "red");
    DeliverRaw("roomUpdate", R"({"room":{"n":"room1","s":"waiting","red":[{"id":"me"},{"id":"x"}]}})");
    EXPECT_EQ(UserManager::room->at("red").size(), 2u);
    // When someone else leaves, the list holds the room as it now is, and the record takes it
    // over: the red side goes from two players to one.
    DeliverRaw("roomLeave", R"({"username":"x","room":[{"n":"room1","s":"waiting","red":[{"id":"me"}]}]})");
    EXPECT_EQ(UserManager::room->at("red").size(), 1u);
    // An empty list is accepted when the user himself leaves, and clears the room. For another
    // player's name it is refused as malformed.
    DeliverRaw("roomLeave", R"({"username":"me","room":[]})");
    EXPECT_EQ(UserManager::room, nullptr);
    EXPECT_EQ(UserManager::team, "red") << "the side is only replaced by the next roomFound";
}

// No screen has been opened here, so the acceptance finds no lobby to act for and sends nothing.
TEST_F(SubsystemState, InvitationAcceptancesNeedTheFriendsLobbyOpen) {
    DeliverRaw("matchInviteAccepted", R"({"r":"room3"})");
    EXPECT_TRUE(socket().Emits().empty()) << "lobby closed";
}
