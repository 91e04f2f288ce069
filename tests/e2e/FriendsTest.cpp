#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ClientProcess.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

namespace {

bool FriendCount(ClientProcess& c, size_t n) {
    return c.WaitFor(
        Json{{"cmd", "state"}},
        [&](const Json& s) { return s["acceptedFriends"].is_array() && s["acceptedFriends"].size() == n; },
        8);
}

// From the main screen through the settings pop-up's profile; the pop-up is closed again afterwards.
bool SignOut(ClientProcess& c) {
    return c.ClickWhenReady("//SettingsBtn") && c.ClickWhenReady("//ProfileBtn") &&
           c.ClickWhenReady("//ProfileSignoutBtn") &&
           c.WaitFor(
               Json{{"cmd", "state"}}, [](const Json& s) { return !ClientProcess::SignedIn(s); }, 5);
}

bool SignInAgain(ClientProcess& c, const std::string& name, const std::string& password) {
    bool in = c.Type("//signinUsernameEmail", name) && c.Type("//signinPassword", password) &&
              c.ClickWhenReady("//ProfileSigninOkeyBtn") &&
              c.WaitFor(Json{{"cmd", "state"}}, ClientProcess::SignedIn, 5);
    for (int i = 0; i < 3 && c.Send(Json{{"cmd", "get"}, {"path", "//Settings"}}).value("ok", false); ++i)
        if (!c.ClickWhenReady("//CloseBtn")) return false;
    return in;
}

}  // namespace

// Two players become friends through the friends screen, see each other online, one opens the other's
// profile and sees the other sign out, and the friendship ends on both sides. Both clients run on the
// real clock; what each cost is printed.
TEST(FriendsJourney, RequestAcceptProfileSignOutAndRemovalBetweenTwoRealClients) {
    std::string data = e2e::TempDir("friends");
    std::string url = testsupport::FixtureServerUrl();
    ASSERT_FALSE(url.empty());
    const std::string suffix = std::to_string(getpid() % 100000);
    const std::string nameA = "dost" + suffix, nameB = "kanka" + suffix, password = "şifre-123";
    auto a = e2e::RealTimeClient(url, data + "/a");
    auto b = e2e::RealTimeClient(url, data + "/b");
    ASSERT_TRUE(a->SignUpAndIn(nameA, password)) << a->Log();
    ASSERT_TRUE(b->SignUpAndIn(nameB, password)) << b->Log();
    const int idA = a->Send(Json{{"cmd", "state"}})["user"].value("id", 0);

    // A sends B a request by name.
    ASSERT_TRUE(a->ClickWhenReady("//FriendsBtn"));
    ASSERT_TRUE(a->ClickWhenReady("//AddFriendBtn"));
    ASSERT_TRUE(a->Type("//friendUsername", nameB));
    ASSERT_TRUE(a->ClickWhenReady("//AddFriendSendBtn"));
    EXPECT_TRUE(a->WaitForText("//NotificationText", "ARKADAŞLIK İSTEĞİ GÖNDERİLDİ")) << a->Log();
    ASSERT_TRUE(a->ClickWhenReady("//NotificationClose"));

    // B is offered it as a pop-up, then finds it on the badge and in the requests panel, and accepts there.
    ASSERT_TRUE(b->WaitForText("//FriendRequest/Panel/FriendRequestText", nameA + " ARKADAŞIN OLMAK İSTİYOR"))
        << b->Log();
    ASSERT_TRUE(b->ClickWhenReady("//FriendRequestClose"));
    EXPECT_TRUE(b->Shown("//FriendsBtn/waitingFriendObj"));
    EXPECT_EQ(b->Text("//FriendsBtn/waitingFriendObj/Count"), "1");
    ASSERT_TRUE(b->ClickWhenReady("//FriendsBtn"));
    EXPECT_EQ(b->Text("//FriendRequestsBtn/waitingFriendObj/Count"), "1");
    ASSERT_TRUE(b->ClickWhenReady("//FriendRequestsBtn"));
    const std::string row = "//FriendWaiting/Panel/List/Content/" + std::to_string(idA);
    EXPECT_EQ(b->Text(row + "/nameText"), nameA);
    EXPECT_TRUE(b->Screenshot(data + "/requests.png"));
    ASSERT_TRUE(b->ClickWhenReady(row + "/FriendReqeustAcceptBtn"));
    EXPECT_TRUE(b->Shown("//FriendWaiting/Panel/emptyText")) << "the answered request leaves the panel empty";
    ASSERT_TRUE(b->ClickWhenReady("//CloseWaitingFriendBtn"));

    // Both lists show each other online.
    for (auto [c, other] : {std::pair{b.get(), nameA}, std::pair{a.get(), nameB}}) {
        EXPECT_TRUE(c->WaitForText("//Friends/Header/title", "ARKADAŞLAR (1/30)")) << c->Log();
        EXPECT_EQ(c->Text("//friendsContent/Row0/nameText"), other);
        EXPECT_EQ(c->Text("//friendsContent/Row0/statusText"), "ÇEVRİMİÇİ");
    }
    EXPECT_FALSE(b->Shown("//FriendRequestsBtn/waitingFriendObj"));
    EXPECT_TRUE(a->Screenshot(data + "/friends.png"));

    // A opens B's profile.
    ASSERT_TRUE(a->ClickWhenReady("//friendsContent/Row0"));
    EXPECT_TRUE(a->WaitForText("//Profile/Panel/Header/usernameText", nameB)) << a->Log();
    EXPECT_EQ(a->Text("//Profile/Panel/Header/nameSurnameText"), "Test Oyuncu");
    EXPECT_EQ(a->Text("//Profile/Panel/Stats/leagueText"), "BRONZ V");
    EXPECT_EQ(a->Text("//Profile/Panel/Stats/teamNameText"), "-");
    EXPECT_TRUE(a->Screenshot(data + "/profile.png"));
    ASSERT_TRUE(a->ClickWhenReady("//FriendInfoCloseBtn"));

    // B signs out and A sees B offline; B comes back and A sees B online again.
    ASSERT_TRUE(b->ClickWhenReady("//Friends/BackBtn"));
    ASSERT_TRUE(SignOut(*b)) << b->Log();
    EXPECT_TRUE(a->WaitForText("//friendsContent/Row0/statusText", "ÇEVRİMDIŞI")) << a->Log();
    ASSERT_TRUE(SignInAgain(*b, nameB, password)) << b->Log();
    EXPECT_TRUE(a->WaitForText("//friendsContent/Row0/statusText", "ÇEVRİMİÇİ")) << a->Log();
    EXPECT_TRUE(FriendCount(*b, 1)) << "the list pushed after the sign-in";

    // A removes B, after confirming; both lists empty.
    ASSERT_TRUE(a->ClickWhenReady("//friendsContent/Row0"));
    ASSERT_TRUE(a->WaitForText("//Profile/Panel/Header/usernameText", nameB));
    ASSERT_TRUE(a->ClickWhenReady("//FriendInfoRemoveAskBtn"));
    ASSERT_TRUE(a->ClickWhenReady("//FriendInfoRemoveBtn"));
    EXPECT_TRUE(FriendCount(*a, 0)) << a->Log();
    EXPECT_TRUE(FriendCount(*b, 0)) << b->Log();
    EXPECT_TRUE(a->WaitForText("//Friends/Header/title", "ARKADAŞLAR (0/30)"));
    EXPECT_TRUE(a->Shown("//noFriendsText"));
    EXPECT_FALSE(a->Shown("//friendsContent/Row0"));

    a->PrintUsage("friends journey, client A on the real clock");
    b->PrintUsage("friends journey, client B on the real clock");
    std::printf("screenshots in %s\n", data.c_str());
    EXPECT_EQ(a->Quit(), 0);
    EXPECT_EQ(b->Quit(), 0);
}
