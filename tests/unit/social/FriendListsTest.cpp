// The friend lists' rules as the server's events drive them, and which screen each event redraws.
#include "FriendsFixture.h"

using engine::GameObject;
using engine::Text;

TEST_F(FriendsTest, TheBadgeCountsRequestsAndARemovalTakesOnlyTheFirstMatchByWholeId) {
    GameObject* badge = canvas().FindDeep("waitingFriendObj");
    // Two requests come with the list and one more arrives alone. Its id 5 is already waiting, but
    // nothing is de-duplicated, so the badge shows 3.
    Deliver("waitingFriends", R"({"data":[{"id":3,"name":"veli"},{"id":5,"name":"can"}]})");
    Deliver("friendRequest", R"({"id":5,"name":"can"})");
    ASSERT_TRUE(badge->activeSelf());
    EXPECT_EQ(badge->GetChild(0)->GetComponent<Text>()->text, "3");

    // The id is cut to its whole part, so 5.7 matches 5. Two waiting records have that id and one
    // of them goes: three requests become two.
    Deliver("friendDeclined", R"({"id":5.7})");
    EXPECT_EQ(UserManager::waitingFriends->dump(), R"([{"id":3,"name":"veli"},{"id":5,"name":"can"}])");
    EXPECT_EQ(badge->GetChild(0)->GetComponent<Text>()->text, "2");
    Deliver("friendDeclined", R"({"id":99})");  // nobody's: the badge is refreshed, nothing changes
    EXPECT_EQ(badge->GetChild(0)->GetComponent<Text>()->text, "2");

    // An acceptance removes the request and appends the friend; on the sender's side only the friend comes.
    Deliver("friendAccepted", R"({"data":)" + Entry(3, "veli") + "}");
    // Id 8 has no waiting request, so nothing is removed for it; the friend is still appended
    // after veli, at index 1.
    Deliver("friendAccepted", R"({"data":)" + Entry(8, "ece") + "}");
    EXPECT_EQ(UserManager::waitingFriends->dump(), R"([{"id":5,"name":"can"}])");
    EXPECT_EQ(UserManager::acceptedFriends->size(), 2u);
    EXPECT_EQ(UserManager::acceptedFriends->at(1).at("name"), "ece");
    // This takes the last request. At zero the badge is hidden instead of showing "0", and the
    // empty list delivered next must not bring it back.
    Deliver("friendDeclined", R"({"id":5})");
    EXPECT_FALSE(badge->activeSelf());
    Deliver("waitingFriends", R"({"data":[]})");
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(FriendsTest, FriendRecordsAreBuiltFromTheShortKeysAndUpdatedById) {
    // The first entry gives each short key its own value, so swapped fields would show up in the
    // dump: ti 2, l 7, tl 3 and s 1 become teamIcon, league, teamLeague and status. The third
    // entry repeats id 4 to make a duplicate for the steps below.
    Deliver("acceptedFriends", R"({"data":[)" + Entry(4, "can", "Kartallar", 2, 7, 3, 1) + "," +
                                   Entry(9, "ece") + "," + Entry(4, "can") + "]}");
    EXPECT_EQ(
        UserManager::acceptedFriends->at(0).dump(),
        R"({"id":4,"name":"can","team":"Kartallar","teamIcon":2,"league":7,"teamLeague":3,"status":1})");
    EXPECT_EQ(UserManager::acceptedFriends->size(), 3u) << "nothing is de-duplicated";

    // 4.2 matches id 4. Index 0 goes from status 1 to 2, while the duplicate at index 2 keeps the
    // 1 that Entry gives by default.
    Deliver("friendUpdate", R"({"id":4.2,"status":2})");
    EXPECT_EQ(UserManager::acceptedFriends->at(0).at("status"), 2);
    EXPECT_EQ(UserManager::acceptedFriends->at(2).at("status"), 1) << "only the first record with the id";
    // Only index 0 is removed. The others move down and keep their order: ece to 0, the second can
    // to 1.
    Deliver("friendRemove", R"({"id":4})");
    EXPECT_EQ(UserManager::acceptedFriends->at(0).at("name"), "ece");
    EXPECT_EQ(UserManager::acceptedFriends->at(1).at("name"), "can");
}

TEST_F(FriendsTest, EventsRedrawTheFriendsScreenOnlyWhileItIsTheCurrentScreen) {
    // Delivered before the screen exists, so the title checked below has to come from the stored
    // list when the screen opens.
    Deliver("acceptedFriends", R"({"data":[)" + Entry(4, "can") + "]}");
    Friends& friends = OpenFriends();
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (1/30)");
    GameObject* badge = friends.waitingFriendObj.get();
    Deliver("friendRequest", R"({"id":5,"name":"ece"})");
    EXPECT_TRUE(badge->activeSelf()) << "the screen's own badge";
    // One event changes both lists: the friend is added, so the title counts 2, and the only
    // request is removed, so the badge hides.
    Deliver("friendAccepted", R"({"data":)" + Entry(5, "ece") + "}");
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (2/30)");
    EXPECT_FALSE(badge->activeSelf());
    Deliver("friendUpdate", R"({"id":5,"status":2})");
    // Friend 5 was appended after friend 4 and is therefore row 1.
    EXPECT_EQ(RowText(1, "statusText"), "OYUNDA");

    // In the match scene only the lists change; the menu draws them again when it is entered.
    app->scenes().LoadScene("Online");
    app->Frame(0.02f);
    app->Frame(0.02f);
    // The rest of the test means something only with no friends screen alive, so it stops here if
    // one still is.
    ASSERT_EQ(Friends::Instance, nullptr);
    Deliver("friendRemove", R"({"id":4})");
    Deliver("friendRequest", R"({"id":6,"name":"naz"})");
    // Friend 4 is gone and ece remains; request 5 was used up by the acceptance, so only the new
    // request 6 waits.
    EXPECT_EQ(UserManager::acceptedFriends->size(), 1u);
    EXPECT_EQ(UserManager::waitingFriends->size(), 1u);
    EXPECT_EQ(socket->HandlerFailures(), 0);
}

TEST_F(FriendsTest, AFriendRequestArrivingLiveIsOfferedOnceAsAPopup) {
    Deliver("friendRequest", R"({"id":5,"name":"can"})");
    Deliver("friendRequest", R"({"id":6,"name":"ece"})");
    ASSERT_EQ(CountNamed("FriendRequest"), 1) << "one at a time; the badge counts the other";
    GameObject* popup = Find("FriendRequest");
    EXPECT_EQ(TextIn(*popup, "FriendRequestText"), "can ARKADAŞIN OLMAK İSTİYOR");
    ClickIn(*popup, "FriendRequestAcceptBtn");
    // The popup sends the requester's id as a string and the user's own id as a number.
    EXPECT_EQ(socket->LastEmit(), R"(42["friendAccepted",{"friendID":"5","myID":12}])");
    // The clicked popup is gone only after another frame has run.
    app->Frame(0.02f);
    EXPECT_EQ(CountNamed("FriendRequest"), 0);
    EXPECT_EQ(UserManager::waitingFriends->size(), 2u) << "the list shrinks on the server's answer";

    // With the first popup closed a new request can open one again. Request 6, which came while
    // the popup was taken, is not offered later.
    Deliver("friendRequest", R"({"id":7,"name":"naz"})");
    ClickIn(*Find("FriendRequest"), "FriendRequestDeclineBtn");
    EXPECT_EQ(socket->LastEmit(), R"(42["friendDeclined",{"friendID":"7","myID":12}])");
    app->Frame(0.02f);

    // Waiting in a room, like a match invitation, a request only reaches the badge.
    Deliver("roomFound", R"({"room":{"n":"room1","s":"waiting"},"team":"red"})");
    Deliver("friendRequest", R"({"id":8,"name":"ilk"})");
    EXPECT_EQ(CountNamed("FriendRequest"), 0);
    // The server has confirmed none of the answers, so requests 5, 6, 7 and 8 are all still in the
    // list.
    EXPECT_EQ(UserManager::waitingFriends->size(), 4u);
}

TEST_F(FriendsTest, MalformedFriendEventsAreLoggedAndChangeNothing) {
    Deliver("waitingFriends", R"({"data":[{"id":3,"name":"veli"}]})");
    Deliver("acceptedFriends", R"({"data":[)" + Entry(4, "can") + "]}");
    Friends& friends = OpenFriends();
    auto drawn = [&] { return friends.title->text + RowText(0, "nameText") + RowText(0, "statusText"); };
    // Stored state and drawn text are joined into one string, so a change in either one fails the
    // comparison.
    const std::string before = ClientStateJson().dump() + drawn();
    // The cases cover an id or status of the wrong type, a null name, missing keys, a number where
    // the team string belongs, an id too large for an integer, unknown ids and an object in place
    // of an array.
    const std::pair<const char*, const char*> cases[] = {
        {"friendRequest", R"({"id":"5","name":"can"})"},
        {"friendRequest", R"({"id":5,"name":null})"},
        {"friendAccepted", R"({"data":{"id":5,"n":"can"}})"},
        {"friendAccepted", R"({"data":{"id":5,"n":"can","t":-1,"ti":-1,"l":25,"tl":-1,"s":1}})"},
        {"friendDeclined", R"({"id":1e40})"},
        {"friendRemove", R"({"id":"4"})"},
        {"friendRemove", R"({"id":44})"},  // an unknown id
        {"friendUpdate", R"({"id":4,"status":"2"})"},
        {"friendUpdate", R"({"id":44,"status":2})"},  // an unknown id
        {"acceptedFriends", R"({"data":[{"id":4,"n":"can"}]})"},
        {"waitingFriends", R"({"data":{"id":3,"name":"veli"}})"},
        {"userInfo", R"({"data":{"id":4,"u":"can"}})"},
    };
    // No case may change anything, so the same snapshot serves for the whole loop and the cases do
    // not depend on each other.
    for (const auto& [event, payload] : cases) {
        Deliver(event, payload);
        EXPECT_EQ(ClientStateJson().dump() + drawn(), before) << event << " " << payload;
    }
    // The two bad requests opened no popup, and no event made the client send anything.
    EXPECT_EQ(CountNamed("FriendRequest"), 0);
    EXPECT_TRUE(socket->Emits().empty());

    // Signed out, the lists are none: every friend event is dropped.
    Deliver("signout", "{}");
    // One payload carries the fields of all four events: id and name for a request, id and status
    // for an update, id for a removal, and data for an acceptance. It is therefore dropped for the
    // missing lists, not for its shape.
    for (const char* event : {"friendRequest", "friendAccepted", "friendRemove", "friendUpdate"})
        Deliver(event, R"({"id":4,"name":"can","status":1,"data":)" + Entry(4, "can") + "}");
    EXPECT_EQ(UserManager::waitingFriends, nullptr);
    EXPECT_EQ(UserManager::acceptedFriends, nullptr);
    // The screen is still open and has to draw null lists as zero friends.
    EXPECT_EQ(friends.title->text, "ARKADAŞLAR (0/30)");
    EXPECT_EQ(socket->HandlerFailures(), 0);
}
