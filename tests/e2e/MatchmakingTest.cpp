#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "support/TestServer.h"

namespace fs = std::filesystem;
using e2e::ClientProcess;
using Json = ClientProcess::Json;

namespace {
Json State(ClientProcess& c) {
    return c.Send(Json{{"cmd", "state"}});
}

void SignUpAndIn(ClientProcess& c, const std::string& user) {
    ASSERT_TRUE(c.SignUpAndIn(user, "secret-" + user)) << c.Log();
}

// From the main screen: the play screen, its waiting room, and the search.
void FindMatch(ClientProcess& c) {
    ASSERT_TRUE(c.ClickWhenReady("//PlayBtn")) << c.Log();
    ASSERT_TRUE(c.ClickWhenReady("//FindMatchBtn")) << c.Log();
    ASSERT_TRUE(c.ClickWhenReady("//PrePlayFriend/Panel/FindMatchFindBtn")) << c.Log();
}

// The names on one side of the client's stored room.
std::vector<std::string> Side(const Json& state, const std::string& side) {
    std::vector<std::string> names;
    if (state.contains("room") && state["room"].is_object() && state["room"].contains(side))
        for (const Json& p : state["room"][side]) names.push_back(p.value("u", ""));
    return names;
}

std::string Unique(const std::string& base) {
    return base + std::to_string(getpid() % 100000);
}
}  // namespace

TEST(Matchmaking, TwoClientsMeetInOneRoomAndBothEnterTheMatch) {
    std::string url = testsupport::FixtureServerUrl();
    ASSERT_FALSE(url.empty());
    ClientProcess a(url, e2e::TempDir("mm-a")), b(url, e2e::TempDir("mm-b"));
    std::string nameA = Unique("mma"), nameB = Unique("mmb");
    SignUpAndIn(a, nameA);
    SignUpAndIn(b, nameB);

    FindMatch(a);
    ASSERT_TRUE(a.WaitFor(
        Json{{"cmd", "state"}}, [&](const Json& s) { return Side(s, "red").size() == 1; }, 10))
        << a.Log();
    EXPECT_TRUE(a.Shown("//PrePlayFriend/Panel/FindMatchCancelBtn"));
    EXPECT_TRUE(a.Shown("//PrePlayFriend/Panel/TeammateSlot1/Disc/Searching"));
    FindMatch(b);

    // The fixture's server starts a room as soon as each side has a player: both see the other on the
    // opposite side and enter the match scene.
    ASSERT_TRUE(a.WaitForScene("Online", 15)) << a.Log();
    ASSERT_TRUE(b.WaitForScene("Online", 15)) << b.Log();
    for (ClientProcess* c : {&a, &b}) {
        Json s = State(*c);
        EXPECT_EQ(Side(s, "red"), std::vector<std::string>{nameA}) << s.dump();
        EXPECT_EQ(Side(s, "blue"), std::vector<std::string>{nameB}) << s.dump();
        EXPECT_EQ(s["room"].value("s", ""), "passive");
    }
    EXPECT_EQ(State(a).value("team", ""), "red");
    EXPECT_EQ(State(b).value("team", ""), "blue");
}

TEST(Matchmaking, TeammatesShowInTheWaitingRoomAndLeavingEmptiesTheirSlot) {
    // A server that waits a minute before starting, so that the room can be seen filling up.
    testsupport::TestServer server({.env = {{"MATCH_START_WAIT", "60"}}});
    ASSERT_TRUE(server.Start()) << server.Error();
    std::string dir = e2e::TempDir("mm-shot");
    ClientProcess a(server.Url(), e2e::TempDir("mm-ra")), b(server.Url(), e2e::TempDir("mm-rb")),
        c(server.Url(), e2e::TempDir("mm-rc"));
    std::string nameA = Unique("wra"), nameB = Unique("wrb"), nameC = Unique("wrc");
    SignUpAndIn(a, nameA);
    SignUpAndIn(b, nameB);
    SignUpAndIn(c, nameC);
    FindMatch(a);  // red
    ASSERT_TRUE(a.WaitFor(
        Json{{"cmd", "state"}}, [&](const Json& s) { return Side(s, "red").size() == 1; }, 10));
    // Alone, a's waiting room says it searches; nobody faces him yet.
    const std::string status = "//PrePlayFriend/Panel/StatusPlate/";
    EXPECT_EQ(a.Text(status + "searchingText"), "RAKİP ARANIYOR…");
    EXPECT_TRUE(a.Shown(status + "searchingText"));
    EXPECT_FALSE(a.Shown("//PrePlayFriend/Panel/Opponents"));
    FindMatch(b);  // blue
    ASSERT_TRUE(b.WaitFor(
        Json{{"cmd", "state"}}, [&](const Json& s) { return Side(s, "blue").size() == 1; }, 10));
    FindMatch(c);  // red, beside a

    const std::string slot1 = "//PrePlayFriend/Panel/TeammateSlot1/Name";
    ASSERT_TRUE(a.WaitFor(
        Json{{"cmd", "get"}, {"path", slot1}}, [&](const Json& r) { return r.value("text", "") == nameC; },
        10))
        << a.Log();
    EXPECT_EQ(a.Text("//PrePlayFriend/Panel/MySlot/Name"), nameA);
    EXPECT_EQ(c.Text(slot1), nameA);  // each sees the other as his teammate
    EXPECT_EQ(c.Text("//PrePlayFriend/Panel/MySlot/Name"), nameC);
    EXPECT_EQ(a.Text("//PrePlayFriend/Panel/TeammateSlot2/Name"), "");
    // Both sides have a player: the server's start is a minute away and the waiting room counts it down,
    // with the player who joined the other side.
    EXPECT_TRUE(a.Shown(status + "countdownText"));
    EXPECT_FALSE(a.Shown(status + "searchingText"));
    std::string countdown = a.Text(status + "countdownText");
    EXPECT_TRUE(countdown == "MAÇ 60 SANİYE SONRA BAŞLIYOR" || countdown == "MAÇ 59 SANİYE SONRA BAŞLIYOR" ||
                countdown == "MAÇ 58 SANİYE SONRA BAŞLIYOR")
        << countdown;
    EXPECT_EQ(a.Text("//PrePlayFriend/Panel/Opponents/Opponent0/Name"), nameB);
    EXPECT_FALSE(a.Shown("//PrePlayFriend/Panel/TeammateSlot2/PrePlayInviteBtn"))
        << "a public room invites nobody";
    Json shot = a.Send(Json{{"cmd", "screenshot"}, {"path", dir + "/waiting-room.png"}});
    EXPECT_TRUE(shot.value("ok", false)) << shot.dump();
    std::printf("waiting room screenshot: %s\n", (dir + "/waiting-room.png").c_str());

    // a cancels: his pop-up goes back to idle, and c's teammate slot is empty again.
    ASSERT_TRUE(a.ClickWhenReady("//PrePlayFriend/Panel/FindMatchCancelBtn"));
    ASSERT_TRUE(a.WaitFor(
        Json{{"cmd", "get"}, {"path", "//PrePlayFriend/Panel/FindMatchFindBtn"}},
        [](const Json& r) { return r.value("visible", false); }, 10));
    EXPECT_FALSE(a.Shown("//PrePlayFriend/Panel/FindMatchCancelBtn"));
    EXPECT_FALSE(a.Shown("//PrePlayFriend/Panel/TeammateSlot1/Disc/Searching"));
    EXPECT_FALSE(State(a).contains("room") && State(a)["room"].is_object());
    ASSERT_TRUE(c.WaitFor(
        Json{{"cmd", "get"}, {"path", slot1}}, [](const Json& r) { return r.value("text", "?") == ""; }, 10));
    EXPECT_EQ(Side(State(c), "red"), std::vector<std::string>{nameC});

    // Idle again, a closes the pop-up.
    ASSERT_TRUE(a.ClickWhenReady("//PrePlayFriend/Panel/FindMatchCloseBtn", 5, 0.0));
    ASSERT_TRUE(a.WaitFor(
        Json{{"cmd", "get"}, {"path", "//PrePlayFriend"}}, [](const Json& r) { return !r.value("ok", true); },
        5));
}
