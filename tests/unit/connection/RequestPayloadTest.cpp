// The exact wire text of every request: keys, their order, and numbers versus strings.
#include <functional>

#include "ConnectionFixture.h"

namespace {

// Ties one SocketManager call to the exact text it must put on the wire. The tests sign in through
// the fake socket, since most requests take ids and names from the user record, then call the
// request and compare what the socket recorded. Comparing whole strings rather than parsed JSON
// makes key order and the difference between 12 and "12" part of the check. Further tests cover
// missing record fields, signed-out calls and the device language.
struct RequestCase {
    // Shown when a case fails; two events appear twice, so the label and not the event name tells
    // their variants apart.
    const char* name;
    // Takes the manager as an argument, so the table can be built before the instance is checked
    // for null.
    std::function<void(SocketManager&)> send;
    const char* wire;
};

}  // namespace

class RequestPayloads : public ConnectionTest {};

TEST_F(RequestPayloads, EveryRequestHasItsExactKeysOrderAndKinds) {
    // LC_ALL outranks the other locale variables, so the machine's own language cannot change the
    // expected country.
    setenv("LC_ALL", "C.UTF-8", 1);  // not Turkish: the sign-up country is "US"
    EnterMenu();
    // The team name is needed by the match requests, which send it as "tn".
    SignIn(R"(,"tn":"Kartallar")");
    // The matchInvite case reads the room name from UserManager::room, so a room has to be joined
    // first.
    DeliverRaw("roomFound",
               R"({"room":{"n":"room7","o":"x","s":"waiting","h":0,"red":[],"blue":[]},"team":"red"})");
    socket().ClearEmits();
    // Teams need a team: user 12 belongs to team 5 in league 3 for the team requests below.
    (*UserManager::user)["t"] = 5;
    (*UserManager::user)["tl"] = 3;
    (*UserManager::user)["day"] = 2.9;

    // The kinds differ by request and the server sees the difference: ids passed in mostly go out
    // as text ("34") and the user's own id as a number (12), but teamLeagues sends its league as a
    // number and matchInvite sends "myID" as text. In teamLeagues "myID" is the team's id, 5, not
    // the user's. The stored day 2.9 goes out as 2. Signout is the third case, yet later ones
    // still carry id 12, because a request only sends and the record stays until the answer.
    const RequestCase cases[] = {
        {"signin", [](SocketManager& s) { s.Signin("ali", "sır"); },
         R"(42["signin",{"type":0,"username":"ali","password":"sır"}])"},
        {"signup", [](SocketManager& s) { s.Signup("Ali Veli", "ali", "a@b.c", "pwd"); },
         R"(42["signup",{"namesurname":"Ali Veli","username":"ali","password":"pwd","email":"a@b.c","country":"US"}])"},
        {"signout", [](SocketManager& s) { s.Signout(); }, R"(42["signout",{"myID":12}])"},
        {"userLeagues", [](SocketManager& s) { s.GetUserLeagues(7); },
         R"(42["userLeagues",{"leagueID":"7","myID":12}])"},
        {"allLeagues", [](SocketManager& s) { s.GetAllLeagues(7); }, R"(42["allLeagues",{"leagueID":"7"}])"},
        {"teamLeagues", [](SocketManager& s) { s.GetTeamLeagues(7); },
         R"(42["teamLeagues",{"leagueID":7,"myID":5}])"},
        {"allTeamLeagues", [](SocketManager& s) { s.GetAllTeamLeagues(7); },
         R"(42["allTeamLeagues",{"leagueID":"7"}])"},
        {"friendRequest", [](SocketManager& s) { s.FriendAdd("veli"); },
         R"(42["friendRequest",{"username":"veli","myUsername":"ali","myID":12}])"},
        {"friendAccepted", [](SocketManager& s) { s.FriendAccept(34); },
         R"(42["friendAccepted",{"friendID":"34","myID":12}])"},
        {"friendDeclined", [](SocketManager& s) { s.FriendDecline(34); },
         R"(42["friendDeclined",{"friendID":"34","myID":12}])"},
        {"friendRemove", [](SocketManager& s) { s.FriendRemove(34, "veli"); },
         R"(42["friendRemove",{"id":"34","myID":12,"name":"veli"}])"},
        {"userInfo", [](SocketManager& s) { s.UserInfo(34); }, R"(42["userInfo",{"userID":"34"}])"},
        {"teamShow", [](SocketManager& s) { s.TeamShow(); }, R"(42["teamShow",{"myID":12}])"},
        {"teamBanishUser", [](SocketManager& s) { s.TeamBanishUser(34); },
         R"(42["teamBanishUser",{"userID":"34"}])"},
        {"teamDismiss", [](SocketManager& s) { s.TeamDismiss(); }, R"(42["teamDismiss",{"myID":12}])"},
        {"teamCreate", [](SocketManager& s) { s.TeamCreate("Kartallar", 3); },
         R"(42["teamCreate",{"teamName":"Kartallar","teamIcon":"3","myID":12}])"},
        {"teamList", [](SocketManager& s) { s.TeamList(); }, R"(42["teamList",{"myID":12}])"},
        {"teamFind", [](SocketManager& s) { s.TeamFind("Kar"); }, R"(42["teamFind",{"teamName":"Kar"}])"},
        {"teamJoin", [](SocketManager& s) { s.TeamListJoin(9); },
         R"(42["teamJoin",{"myID":12,"teamID":"9"}])"},
        {"teamAccept", [](SocketManager& s) { s.TeamAccept(34); },
         R"(42["teamAccept",{"teamID":"5","userID":"34"}])"},
        {"teamDecline", [](SocketManager& s) { s.TeamDecline(34); },
         R"(42["teamDecline",{"teamID":"5","userID":"34"}])"},
        {"teamLeave", [](SocketManager& s) { s.TeamLeave(); }, R"(42["teamLeave",{"myID":12}])"},
        {"discSelect", [](SocketManager& s) { s.DiscSelect(4); },
         R"(42["discSelect",{"discID":"4","myID":12}])"},
        {"discBuy", [](SocketManager& s) { s.DiscBuy(11); }, R"(42["discBuy",{"discID":"11","myID":12}])"},
        {"trainingPlay", [](SocketManager& s) { s.TrainingPlay(); }, R"(42["trainingPlay",{"myID":12}])"},
        {"trainingExit", [](SocketManager& s) { s.TrainingExit(); }, R"(42["trainingExit",{"myID":12}])"},
        {"matchFind", [](SocketManager& s) { s.MatchFind(); },
         R"(42["matchFind",{"discID":"4","lastMatches":"w,l,","username":"ali","myID":12,"tn":"Kartallar"}])"},
        {"matchFind with room", [](SocketManager& s) { s.MatchFind("room9"); },
         R"(42["matchFind",{"discID":"4","lastMatches":"w,l,","username":"ali","myID":12,"tn":"Kartallar","room":"room9"}])"},
        {"roomLeave", [](SocketManager& s) { s.RoomLeave(); }, R"(42["roomLeave"])"},
        {"matchInvite",
         [](SocketManager& s) { s.MatchInvite(34, "veli", UserManager::room->at("n").get<std::string>()); },
         R"(42["matchInvite",{"userID":"34","name":"veli","myID":"12","myName":"ali","rname":"room7"}])"},
        {"matchInviteAccept", [](SocketManager& s) { s.MatchInviteAccept(34, "veli", "room7"); },
         R"(42["matchInviteAccept",{"fID":"34","fName":"veli","rname":"room7","discID":"4","lastMatches":"w,l,","username":"ali","myID":12,"tn":"Kartallar"}])"},
        {"dailyTake", [](SocketManager& s) { s.DailyTake(true); },
         R"(42["dailyTake",{"id":12,"day":2,"x2":true}])"},
        {"dailyTake plain", [](SocketManager& s) { s.DailyTake(false); },
         R"(42["dailyTake",{"id":12,"day":2,"x2":false}])"},
        {"earnTicket", [](SocketManager& s) { s.EarnTicket(); }, R"(42["earnTicket",{"myID":12}])"},
    };
    ASSERT_NE(SocketManager::Instance, nullptr);
    for (const auto& c : cases) {
        // Emptied for each case, so entry 0 is the message of this request.
        socket().ClearEmits();
        c.send(*SocketManager::Instance);
        // Stops before the next line indexes the list; it also catches a request that sends twice.
        ASSERT_EQ(socket().Emits().size(), 1u) << c.name;
        EXPECT_EQ(socket().Emits()[0], c.wire) << c.name;
    }
}

// The record here lacks "tn", and the key is still sent, with empty text, so the message keeps its
// shape. The id 12.9 is cut to 12 both as a number in matchFind and as text in matchInvite.
TEST_F(RequestPayloads, UserWithoutTeamNameSendsAnEmptyTnAndAFractionalIdIsTruncated) {
    EnterMenu();
    DeliverRaw("signin", R"({"data":{"id":12.9,"u":"ali","pw":"t","dai":false,"d":"0","lm":""}})");
    socket().ClearEmits();
    // Called without a room, MatchFind leaves the "room" key out altogether, whereas MatchInvite
    // sends an empty room name as "rname":"".
    SocketManager::Instance->MatchFind();
    SocketManager::Instance->MatchInvite(3, "veli", "");
    EXPECT_EQ(socket().Emits().at(0),
              R"(42["matchFind",{"discID":"0","lastMatches":"","username":"ali","myID":12,"tn":""}])");
    EXPECT_EQ(socket().Emits().at(1),
              R"(42["matchInvite",{"userID":"3","name":"veli","myID":"12","myName":"ali","rname":""}])");
}

// These ten calls need the user record, for the user's own id or, as in TeamAccept, for the
// team's. With no record they must return without sending, and without reading through the null
// pointer.
TEST_F(RequestPayloads, RequestsThatNameTheUserSendNothingWhileSignedOut) {
    EnterMenu();
    socket().ClearEmits();
    SocketManager& s = *SocketManager::Instance;
    s.Signout();
    s.GetUserLeagues(1);
    s.GetTeamLeagues(1);
    s.FriendAdd("x");
    s.TeamShow();
    s.TeamAccept(1);
    s.DiscBuy(1);
    s.MatchFind();
    s.MatchInvite(1, "x", "");
    s.DailyTake(false);
    EXPECT_TRUE(socket().Emits().empty());
    // Those that name nobody still go out.
    s.GetAllLeagues(3);
    s.UserInfo(8);
    s.RoomLeave();
    // Exactly three: the ten calls above added nothing, and these three need no user record to
    // build their message.
    EXPECT_EQ(socket().Emits().size(), 3u);
}

TEST_F(RequestPayloads, SignupSendsTheTurkishFlagOnATurkishDevice) {
    EnterMenu();
    // Set after the menu has been entered, so this also shows that the country is worked out when
    // Signup is called and not when the connection is made.
    setenv("LC_ALL", "tr_TR.UTF-8", 1);
    socket().ClearEmits();
    SocketManager::Instance->Signup("Ali Veli", "ali", "a@b.c", "pwd");
    // Environment variables outlive the test, so the Turkish setting is removed before later tests
    // in the same process can see it. The message has already been recorded by then.
    unsetenv("LC_ALL");
    EXPECT_EQ(
        socket().LastEmit(),
        R"(42["signup",{"namesurname":"Ali Veli","username":"ali","password":"pwd","email":"a@b.c","country":"TR"}])");
}
