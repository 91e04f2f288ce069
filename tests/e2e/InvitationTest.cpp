#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

namespace {

// The names on one side of the client's stored room.
std::vector<std::string> Side(const Json& state, const std::string& side) {
    std::vector<std::string> names;
    if (state.contains("room") && state["room"].is_object() && state["room"].contains(side))
        for (const Json& p : state["room"][side]) names.push_back(p.value("u", ""));
    return names;
}

bool RoomSideHas(ClientProcess& c, const std::string& side, size_t n) {
    return c.WaitFor(
        Json{{"cmd", "state"}}, [&](const Json& s) { return Side(s, side).size() == n; }, 10);
}

// `from` asks `to` by name through the friends screen, `to` accepts the request pop-up; both end on the
// main screen.
void BecomeFriends(ClientProcess& from, ClientProcess& to, const std::string& toName) {
    ASSERT_TRUE(from.ClickWhenReady("//FriendsBtn"));
    ASSERT_TRUE(from.ClickWhenReady("//AddFriendBtn"));
    ASSERT_TRUE(from.Type("//friendUsername", toName));
    ASSERT_TRUE(from.ClickWhenReady("//AddFriendSendBtn"));
    ASSERT_TRUE(from.ClickWhenReady("//NotificationClose")) << from.Log();
    ASSERT_TRUE(to.ClickWhenReady("//FriendRequest/Panel/FriendRequestAcceptBtn")) << to.Log();
    ASSERT_TRUE(from.WaitFor(
        Json{{"cmd", "state"}}, [](const Json& s) { return s["acceptedFriends"].size() == 1; }, 8));
    ASSERT_TRUE(from.ClickWhenReady("//Friends/BackBtn"));
}

}  // namespace

// A invites his friend B from the friends' lobby; B accepts the invitation pop-up and both stand in one
// special room; A, its owner, searches, and so does C, a stranger: all three play one match, A and B on
// one side. Every client runs on the real clock; what each cost is printed.
TEST(InvitationJourney, AFriendIsInvitedAcceptsAndBothPlayAStrangerOnOneSide) {
    // A wait before a match starts, so that the gathered room can be seen before the stranger fills it.
    testsupport::TestServer server({.env = {{"MATCH_START_WAIT", "2"}}});
    ASSERT_TRUE(server.Start()) << server.Error();
    std::string data = e2e::TempDir("invite");
    const std::string suffix = std::to_string(getpid() % 100000);
    const std::string nameA = "davetci" + suffix, nameB = "dost" + suffix, nameC = "yabanci" + suffix;
    auto a = e2e::RealTimeClient(server.Url(), data + "/a");
    auto b = e2e::RealTimeClient(server.Url(), data + "/b");
    auto c = e2e::RealTimeClient(server.Url(), data + "/c");
    ASSERT_TRUE(a->SignUpAndIn(nameA, "secret-a")) << a->Log();
    ASSERT_TRUE(b->SignUpAndIn(nameB, "secret-b")) << b->Log();
    ASSERT_TRUE(c->SignUpAndIn(nameC, "secret-c")) << c->Log();
    BecomeFriends(*a, *b, nameB);
    if (HasFatalFailure()) return;

    // A opens the friends' lobby and its invite panel, and invites B, who is online.
    ASSERT_TRUE(a->ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(a->ClickWhenReady("//InviteFriendBtn"));
    ASSERT_TRUE(a->ClickWhenReady("//PrePlayFriend/Panel/TeammateSlot1/PrePlayInviteBtn")) << a->Log();
    const std::string row = "//PrePlayInvite/InviteList/Content/Row0";
    ASSERT_TRUE(a->WaitForText(row + "/statusText", "ÇEVRİMİÇİ")) << a->Log();
    EXPECT_EQ(a->Text(row + "/nameText"), nameB);
    a->Send(Json{{"cmd", "screenshot"}, {"path", data + "/invite-panel.png"}});
    ASSERT_TRUE(a->ClickWhenReady(row + "/PrePlayInviteFriendBtn"));
    EXPECT_FALSE(a->Shown(row + "/PrePlayInviteFriendBtn")) << "invited once per drawing of the list";

    // B, on the main screen, gets the pop-up and accepts: the play screen and its waiting room open.
    ASSERT_TRUE(
        b->WaitForText("//NotificationMatch/Panel/NotificationMatchText", nameA + " SENİ MAÇA DAVET EDİYOR"))
        << b->Log();
    b->Send(Json{{"cmd", "screenshot"}, {"path", data + "/invitation.png"}});
    ASSERT_TRUE(b->ClickWhenReady("//NotificationMatch/Panel/ShowMatchInviteAcceptBtn")) << b->Log();

    // Both stand on one side of one special room, owned by A; the invite panel has closed for him.
    ASSERT_TRUE(RoomSideHas(*a, "red", 2)) << a->Log();
    ASSERT_TRUE(RoomSideHas(*b, "red", 2)) << b->Log();
    Json roomA = a->Send(Json{{"cmd", "state"}})["room"], roomB = b->Send(Json{{"cmd", "state"}})["room"];
    EXPECT_EQ(roomA.value("n", ""), roomB.value("n", ""));
    EXPECT_EQ(roomA.value("h", 0), 1);
    EXPECT_TRUE(a->WaitForText("//PrePlayFriend/Panel/TeammateSlot1/Name", nameB)) << a->Log();
    EXPECT_TRUE(b->WaitForText("//PrePlayFriend/Panel/TeammateSlot1/Name", nameA)) << b->Log();
    EXPECT_TRUE(b->Shown("//PrePlayFriend/Panel/FindMatchCancelBtn"));
    EXPECT_FALSE(b->Shown("//PrePlayFriend/Panel/FindMatchFindBtn"));
    a->Send(Json{{"cmd", "screenshot"}, {"path", data + "/special-room.png"}});

    // The owner searches, then the stranger does: one match, the friends on one side.
    ASSERT_TRUE(a->ClickWhenReady("//PrePlayFriend/Panel/FindMatchFindBtn", 8)) << a->Log();
    ASSERT_TRUE(c->ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(c->ClickWhenReady("//FindMatchBtn"));
    ASSERT_TRUE(c->ClickWhenReady("//PrePlayFriend/Panel/FindMatchFindBtn")) << c->Log();
    for (ClientProcess* p : {a.get(), b.get(), c.get()})
        ASSERT_TRUE(p->WaitForScene("Online", 20)) << p->Log();
    for (ClientProcess* p : {a.get(), b.get(), c.get()}) {
        Json s = p->Send(Json{{"cmd", "state"}});
        EXPECT_EQ(Side(s, "red"), (std::vector<std::string>{nameB, nameA})) << s.dump();
        EXPECT_EQ(Side(s, "blue"), std::vector<std::string>{nameC}) << s.dump();
    }
    std::printf("invitation journey: screenshots in %s\n", data.c_str());
    a->PrintUsage("invitation journey, client A on the real clock");
    b->PrintUsage("invitation journey, client B on the real clock");
    c->PrintUsage("invitation journey, client C on the real clock");
    for (ClientProcess* p : {a.get(), b.get(), c.get()}) EXPECT_EQ(p->Quit(), 0);
}
