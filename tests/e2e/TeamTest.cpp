// A team's life with three players and the real server, every player on the real clock as players run the
// game: A creates a team and counts B's join request at once, B finds it by a word, A accepts him; C asks
// from the list and A declines; A banishes B, opens the team leagues through the top 100 button, takes C in
// after all and dismisses the team. Whoever the server moves in or out of the team is told so.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>

#include <cstdio>
#include <memory>
#include <string>

#include "ClientProcess.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

namespace {
constexpr int kPrice = 300;  // the server's price of a team in this test

Json User(ClientProcess& c) {
    Json s = c.Send(Json{{"cmd", "state"}});
    return s.contains("user") && s["user"].is_object() ? s["user"] : Json();
}
// Waits until the user record's key `key` holds `value`.
bool WaitForUserKey(ClientProcess& c, const std::string& key, const Json& value, double seconds = 10) {
    return c.WaitFor(
        Json{{"cmd", "state"}},
        [&](const Json& s) {
            return s.contains("user") && s["user"].is_object() && s["user"].value(key, Json()) == value;
        },
        seconds);
}
bool WaitForText(ClientProcess& c, const std::string& path, const std::string& text, double seconds = 10) {
    return c.WaitFor(
        Json{{"cmd", "get"}, {"path", path}}, [&](const Json& a) { return a.value("text", "") == text; },
        seconds);
}
bool WaitShown(ClientProcess& c, const std::string& path, double seconds = 10) {
    return c.WaitFor(
        Json{{"cmd", "get"}, {"path", path}}, [](const Json& a) { return a.value("visible", false); },
        seconds);
}
// Closes the notification on top, after checking its text (and taking a screenshot of it at `shot`).
::testing::AssertionResult Notified(ClientProcess& c, const std::string& text, const std::string& shot = "") {
    if (!WaitForText(c, "//Notification/Panel/NotificationText", text))
        return ::testing::AssertionFailure() << "no notification \"" << text << "\"\n" << c.Log();
    // once the shake-in has settled
    if (!shot.empty() &&
        !(c.Send(Json{{"cmd", "wait"}, {"seconds", 1.0}}).value("ok", false) && c.Screenshot(shot)))
        return ::testing::AssertionFailure() << "no screenshot " << shot;
    if (!c.ClickWhenReady("//NotificationClose")) return ::testing::AssertionFailure() << "it does not close";
    return ::testing::AssertionSuccess();
}
std::string Unique(const std::string& base) {
    return base + std::to_string(getpid() % 100000);
}
}  // namespace

TEST(Teams, ThreePlayersCreateAskAcceptDeclineBanishAndDismissOnTheRealClock) {
    testsupport::TestServerOptions options;
    // A declined join request may be sent again after this many seconds (a day on a real server).
    constexpr int kDeclinedWait = 20;
    options.env = {{"TEAM_PRICE", std::to_string(kPrice)},
                   {"DECLINED_REQUEST_WAIT", std::to_string(kDeclinedWait)}};
    testsupport::TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    auto a = e2e::RealTimeClient(server.Url(), e2e::TempDir("team-a"));
    auto b = e2e::RealTimeClient(server.Url(), e2e::TempDir("team-b"));
    auto c = e2e::RealTimeClient(server.Url(), e2e::TempDir("team-c"));
    std::string nameA = Unique("kaptan"), nameB = Unique("oyuncu"), nameC = Unique("aday"),
                team = Unique("Kartal");
    ASSERT_TRUE(a->SignUpAndIn(nameA, "şifre-a1")) << a->Log();
    ASSERT_TRUE(b->SignUpAndIn(nameB, "şifre-b1")) << b->Log();
    ASSERT_TRUE(c->SignUpAndIn(nameC, "şifre-c1")) << c->Log();
    int idA = User(*a).value("id", -1), idB = User(*b).value("id", -1), idC = User(*c).value("id", -1);

    // A creates the team: the coins drop by the server's price.
    int coins = User(*a).value("co", 0);
    ASSERT_TRUE(a->ClickWhenReady("//TeamBtn")) << a->Log();
    ASSERT_TRUE(a->ClickWhenReady("//CreateTeamBtn")) << a->Log();
    ASSERT_TRUE(a->Type("//teamNameInput", team));
    ASSERT_TRUE(a->ClickWhenReady("//TeamIconGrid/5", 5, 0.1));
    EXPECT_EQ(a->Text("//teamPriceText"), std::to_string(kPrice) + " ALTIN") << "the server's price";
    std::string shots = e2e::TempDir("team-shots");
    EXPECT_TRUE(a->Screenshot(shots + "/create.png"));
    ASSERT_TRUE(a->ClickWhenReady("//TeamCreateConfirmBtn")) << a->Log();
    ASSERT_TRUE(Notified(*a, "TAKIMIN KURULDU"));
    ASSERT_TRUE(WaitForUserKey(*a, "co", coins - kPrice)) << User(*a).dump();
    int teamId = User(*a).value("t", -1);
    ASSERT_GT(teamId, 0);

    // The answer names him the owner ("to"), without a new sign-in; he goes back to the main screen.
    EXPECT_TRUE(WaitForUserKey(*a, "to", idA)) << User(*a).dump();
    ASSERT_TRUE(a->ClickWhenReady("Canvas/Team/CloseBtn")) << a->Log();
    ASSERT_TRUE(WaitShown(*a, "Canvas/Main")) << a->Log();

    // B finds the team by the start of its name, in capitals, and asks to join; A's badge counts 1.
    ASSERT_TRUE(b->ClickWhenReady("//TeamBtn")) << b->Log();
    ASSERT_TRUE(b->ClickWhenReady("//TeamListBtn")) << b->Log();
    ASSERT_TRUE(b->Type("//teamFindInput", "KARTAL"));
    ASSERT_TRUE(b->ClickWhenReady("//TeamListFindBtn")) << b->Log();
    ASSERT_TRUE(WaitShown(*b, "//SearchResult")) << b->Log();
    EXPECT_EQ(b->Text("//SearchResult/teamName"), team);
    EXPECT_EQ(b->Text("//SearchResult/memberCount"), "1/30");
    ASSERT_TRUE(b->ClickWhenReady("//SearchResult/TeamListJoinBtn")) << b->Log();
    ASSERT_TRUE(Notified(*b, "KATILMA İSTEĞİN GÖNDERİLDİ"));
    ASSERT_TRUE(WaitShown(*a, "//Main/Buttons/TeamBtn/waitingTeamObj")) << a->Log();
    EXPECT_EQ(a->Text("//waitingTeamObj/Count"), "1");

    // A accepts him from the team info panel, and B has a team.
    ASSERT_TRUE(a->ClickWhenReady("//TeamBtn")) << a->Log();
    EXPECT_EQ(a->Text("Canvas/Team/TeamShowBtn/waitingTeamObj/Count"), "1");
    ASSERT_TRUE(a->ClickWhenReady("//TeamShowBtn")) << a->Log();
    std::string rowB = "//MemberList/Content/" + std::to_string(idB);
    ASSERT_TRUE(a->ClickWhenReady(rowB + "/TeamShowAcceptBtn")) << a->Log();
    ASSERT_TRUE(WaitForUserKey(*b, "t", teamId)) << User(*b).dump();
    EXPECT_TRUE(Notified(*b, team + " TAKIMINA KABUL EDİLDİN", shots + "/accepted.png"));
    ASSERT_TRUE(WaitShown(*a, rowB + "/TeamShowBanishBtn")) << "the panel is filled anew, B as a member";
    EXPECT_FALSE(a->Shown("Canvas/Team/TeamShowBtn/waitingTeamObj"));
    EXPECT_TRUE(a->Screenshot(shots + "/team-info.png"));

    // C asks from the list; A declines him.
    ASSERT_TRUE(c->ClickWhenReady("//TeamBtn")) << c->Log();
    ASSERT_TRUE(c->ClickWhenReady("//TeamListBtn")) << c->Log();
    std::string rowInList = "//TeamList/Content/" + std::to_string(teamId);
    ASSERT_TRUE(WaitShown(*c, rowInList)) << c->Log();
    EXPECT_EQ(c->Text(rowInList + "/memberCount"), "2/30");
    EXPECT_TRUE(c->Screenshot(shots + "/team-list.png"));
    ASSERT_TRUE(c->ClickWhenReady(rowInList + "/TeamListJoinBtn")) << c->Log();
    ASSERT_TRUE(Notified(*c, "KATILMA İSTEĞİN GÖNDERİLDİ"));
    ASSERT_TRUE(WaitForUserKey(*a, "tw", std::to_string(idC) + ",")) << User(*a).dump();
    ASSERT_TRUE(a->ClickWhenReady("//TeamShowCloseBtn")) << a->Log();
    ASSERT_TRUE(a->ClickWhenReady("//TeamShowBtn")) << a->Log();
    std::string rowC = "//MemberList/Content/" + std::to_string(idC);
    ASSERT_TRUE(a->ClickWhenReady(rowC + "/TeamShowDeclineBtn")) << a->Log();
    auto declinedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitForUserKey(*a, "tw", "")) << User(*a).dump();
    EXPECT_EQ(User(*c).value("t", 0), -1);

    // A banishes B, behind the confirmation; B has no team.
    ASSERT_TRUE(a->ClickWhenReady(rowB + "/TeamShowBanishBtn")) << a->Log();
    EXPECT_EQ(a->Text("//questionText"), nameB + " ADLI OYUNCUYU TAKIMDAN ÇIKARMAK İSTEDİĞİNE EMİN MİSİN?");
    a->Send(Json{{"cmd", "wait"}, {"seconds", 0.7}});  // the confirmation has opened
    EXPECT_TRUE(a->Screenshot(shots + "/banish-question.png"));
    ASSERT_TRUE(a->ClickWhenReady("//TeamNotificationYesBtn")) << a->Log();
    ASSERT_TRUE(WaitForUserKey(*b, "t", -1)) << User(*b).dump();
    EXPECT_TRUE(Notified(*b, team + " TAKIMINDAN ÇIKARILDIN", shots + "/banished.png"));
    EXPECT_FALSE(a->Send(Json{{"cmd", "get"}, {"path", rowB}}).value("ok", false)) << "the row is gone";

    // The top 100 button opens the leagues screen in its team mode.
    ASSERT_TRUE(a->ClickWhenReady("//TeamShowCloseBtn")) << a->Log();
    ASSERT_TRUE(a->ClickWhenReady("//Top100Btn")) << a->Log();
    EXPECT_TRUE(a->Send(Json{{"cmd", "get"}, {"path", "Canvas/Leagues-Team"}}).value("ok", false))
        << a->Log();
    // Its own league's panel shows; closing it leads back to the team screen.
    ASSERT_TRUE(a->ClickWhenReady("//MyLeagueCloseBtn")) << a->Log();

    // C asks again from a list opened anew, and A takes him in; C has his team info panel open. Right
    // after the decline the server refuses the same request, so that it cannot be used to fill A's list.
    ASSERT_TRUE(c->ClickWhenReady("//TeamListCloseBtn")) << c->Log();
    ASSERT_TRUE(c->ClickWhenReady("//TeamListBtn")) << c->Log();
    ASSERT_TRUE(c->ClickWhenReady(rowInList + "/TeamListJoinBtn")) << c->Log();
    ASSERT_TRUE(Notified(*c, "BU İSTEĞİ ŞİMDİ TEKRAR GÖNDEREMEZSİN. DAHA SONRA TEKRAR DENE"));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - declinedAt).count();
    ASSERT_LT(waited, kDeclinedWait) << "the steps since the decline took longer than the wait";
    c->Send(Json{{"cmd", "wait"}, {"seconds", kDeclinedWait - waited + 0.5}});
    ASSERT_TRUE(c->ClickWhenReady("//TeamListCloseBtn")) << c->Log();
    ASSERT_TRUE(c->ClickWhenReady("//TeamListBtn")) << c->Log();
    ASSERT_TRUE(c->ClickWhenReady(rowInList + "/TeamListJoinBtn")) << c->Log();
    ASSERT_TRUE(Notified(*c, "KATILMA İSTEĞİN GÖNDERİLDİ"));
    ASSERT_TRUE(a->ClickWhenReady("//TeamShowBtn")) << a->Log();
    ASSERT_TRUE(a->ClickWhenReady(rowC + "/TeamShowAcceptBtn")) << a->Log();
    ASSERT_TRUE(WaitForUserKey(*c, "t", teamId)) << User(*c).dump();
    EXPECT_TRUE(Notified(*c, team + " TAKIMINA KABUL EDİLDİN"));
    ASSERT_TRUE(c->ClickWhenReady("//TeamListCloseBtn")) << c->Log();
    ASSERT_TRUE(c->ClickWhenReady("//TeamShowBtn")) << c->Log();
    ASSERT_TRUE(WaitShown(*c, "//TeamLeaveBtn")) << c->Log();

    // A dismisses the team: C's panel closes and he is told why; A is told it is done.
    ASSERT_TRUE(WaitShown(*a, rowC + "/TeamShowBanishBtn")) << a->Log();
    ASSERT_TRUE(a->ClickWhenReady("//TeamDismissBtn")) << a->Log();
    EXPECT_EQ(a->Text("//questionText"), "TAKIMI DAĞITMAK İSTEDİĞİNE EMİN MİSİN?");
    ASSERT_TRUE(a->ClickWhenReady("//TeamNotificationYesBtn")) << a->Log();
    ASSERT_TRUE(WaitForUserKey(*a, "t", -1)) << User(*a).dump();
    ASSERT_TRUE(WaitForUserKey(*c, "t", -1)) << User(*c).dump();
    EXPECT_TRUE(Notified(*c, "TAKIMIN SAHİBİ " + team + " TAKIMINI DAĞITTI", shots + "/dismissed.png"));
    EXPECT_FALSE(c->Send(Json{{"cmd", "get"}, {"path", "//TeamShow"}}).value("ok", false)) << c->Log();
    EXPECT_TRUE(Notified(*a, team + " TAKIMINI DAĞITTIN", shots + "/dismissed-owner.png"));
    EXPECT_FALSE(a->Send(Json{{"cmd", "get"}, {"path", "//TeamShow"}}).value("ok", false));
    ASSERT_TRUE(a->ClickWhenReady("//TeamListBtn")) << a->Log();
    ASSERT_TRUE(a->Type("//teamFindInput", team));
    ASSERT_TRUE(a->ClickWhenReady("//TeamListFindBtn")) << a->Log();
    EXPECT_TRUE(Notified(*a, "TAKIM BULUNAMADI"));

    for (auto [who, u] : {std::pair{"A", a->CurrentUsage()}, std::pair{"B", b->CurrentUsage()}})
        std::printf("team life on the real clock, %s: %.1f s of CPU in %.0f s (%.1f %%), peak RSS %.1f MB\n",
                    who, u.cpuSeconds, u.wallSeconds, 100.0 * u.cpuSeconds / u.wallSeconds, u.peakRssMb);
    std::printf("screenshots in %s\n", shots.c_str());
}
