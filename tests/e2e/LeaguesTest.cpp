// The leagues screen as a player on the real clock meets it, against the real server: each panel opened
// from the play screen, a league browsed into and back out of step by step, the reward picture
// downloaded from the server's HTTP side and drawn, and the placeholder once that side is gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "ClientProcess.h"
#include "FaultProxy.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

TEST(Leagues, APlayerOpensEachPanelBrowsesALeagueAndSeesTheRewardPictureThenItsPlaceholder) {
    const std::string data = e2e::TempDir("leagues");
    testsupport::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    // The reward pictures come through a proxy in front of the server, so that its HTTP side can go away.
    e2e::FaultProxy http(server.Port());
    ASSERT_TRUE(http.running());
    const std::string rewardsUrl = "http://127.0.0.1:" + std::to_string(http.port());
    // On the real clock, as players run it (no fixed frame time, no lock-step).
    ClientProcess person({ClientProcess::ProgramPath(), "--headless", "--control", "--server", server.Url(),
                          "--data-dir", data, "--rewards-url", rewardsUrl},
                         {}, data + "/client.log");
    const double cpuAtStart = e2e::CostOf(person.pid()).cpuSeconds;
    const auto wallAtStart = std::chrono::steady_clock::now();
    const std::string name = "ligci" + std::to_string(getpid() % 100000);
    ASSERT_TRUE(person.SignUpAndIn(name, "lig-şifresi")) << person.Log();
    ASSERT_TRUE(person.ClickWhenReady("//PlayBtn"));
    const std::string ownRow = "1. " + name;
    const std::string kScreen = "Canvas/Leagues-Play";

    // My league: the server's table of league 25, the player's own row highlighted.
    ASSERT_TRUE(person.ClickWhenReady("//MyLeagueBtn"));
    EXPECT_TRUE(person.Shown("//Leagues-Play"));
    EXPECT_TRUE(person.Shown("//MyLeaguePanel"));
    EXPECT_TRUE(person.WaitFor(
        Json{{"cmd", "get"}, {"path", kScreen + "/MyLeaguePanel/Table/Content/Row0/nameText"}},
        [&](const Json& a) { return a.value("text", "") == ownRow; }, 5))
        << person.Log();
    EXPECT_EQ(person.Send(Json{{"cmd", "get"}, {"path", kScreen + "/MyLeaguePanel/Table/Content/Row0"}})
                  .value("sprite", ""),
              "ui/row-highlight");
    ASSERT_TRUE(person.ClickWhenReady("//MyLeagueCloseBtn"));
    EXPECT_TRUE(person.Shown("//Play"));

    // All leagues: into the bronze group and its last league, and back out one level at a time.
    ASSERT_TRUE(person.ClickWhenReady("//AllLeagueBtn"));
    EXPECT_TRUE(person.Shown("//AllLeaguePanel"));
    ASSERT_TRUE(person.ClickWhenReady("//GroupBtn5"));
    ASSERT_TRUE(person.ClickWhenReady("//LeagueBtn25"));
    EXPECT_TRUE(person.WaitFor(
        Json{{"cmd", "get"},
             {"path", kScreen + "/AllLeaguePanel/Browser/LeagueTable/Table/Content/Row0/nameText"}},
        [&](const Json& a) { return a.value("text", "") == ownRow; }, 5))
        << person.Log();
    EXPECT_EQ(person.Text("//selectedLeagueText"), "BRONZ V");
    ASSERT_TRUE(person.ClickWhenReady("//AllLeagueCloseBtn"));
    EXPECT_FALSE(person.Shown("//LeagueTable"));
    EXPECT_TRUE(person.Shown("//Group5"));
    // A league nobody plays in is told, and the list stays.
    ASSERT_TRUE(person.ClickWhenReady("//LeagueBtn21"));
    EXPECT_TRUE(person.WaitFor(
        Json{{"cmd", "get"}, {"path", "//NotificationText"}},
        [](const Json& a) { return a.value("text", "") == "Bu ligde kimse yok"; }, 5));
    ASSERT_TRUE(person.ClickWhenReady("//NotificationClose"));
    EXPECT_TRUE(person.Shown("//Group5"));
    ASSERT_TRUE(person.ClickWhenReady("//AllLeagueCloseBtn"));
    EXPECT_TRUE(person.Shown("//Group0"));
    ASSERT_TRUE(person.ClickWhenReady("//AllLeagueCloseBtn"));
    EXPECT_TRUE(person.Shown("//Play"));

    // Rewards: the server's picture, downloaded and drawn at its size.
    ASSERT_TRUE(person.ClickWhenReady("//GiftsBtn"));
    EXPECT_TRUE(person.WaitFor(
        Json{{"cmd", "get"}, {"path", "//giftImage"}},
        [](const Json& a) { return a.value("visible", false); }, 10))
        << person.Log();
    Json picture = person.Send(Json{{"cmd", "get"}, {"path", "//giftImage"}});
    EXPECT_EQ(picture.value("sprite", ""), "download/img/rewards/user.png");
    EXPECT_EQ(picture["size"], Json::array({720.0, 405.0}));
    EXPECT_FALSE(person.Shown("//GiftPlaceholder"));
    EXPECT_TRUE(person.Send(Json{{"cmd", "screenshot"}, {"path", data + "/rewards.png"}}).value("ok", false));

    // The HTTP side goes away: the next visit shows the placeholder, says why in one line, and works on.
    EXPECT_EQ(http.Command("refuse").rfind("ok", 0), 0u);
    ASSERT_TRUE(person.ClickWhenReady("//GiftBtn"));
    EXPECT_TRUE(person.WaitFor(
        Json{{"cmd", "get"}, {"path", "//GiftPlaceholder"}},
        [](const Json& a) { return a.value("visible", false); }, 10))
        << person.Log();
    EXPECT_FALSE(person.Shown("//giftImage"));
    EXPECT_TRUE(
        person.Send(Json{{"cmd", "screenshot"}, {"path", data + "/rewards-failed.png"}}).value("ok", false));
    const std::string log = person.Log();
    EXPECT_NE(log.find("reward picture " + rewardsUrl + "/img/rewards/user.png not downloaded"),
              std::string::npos)
        << log;
    ASSERT_TRUE(person.ClickWhenReady("//MyLeagueBtn"));
    EXPECT_TRUE(person.Shown("//MyLeaguePanel"));
    ASSERT_TRUE(person.ClickWhenReady("//MyLeagueCloseBtn"));
    EXPECT_TRUE(person.Shown("//Play"));

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallAtStart).count();
    const double cpu = e2e::CostOf(person.pid()).cpuSeconds - cpuAtStart;
    const double peak = e2e::CostOf(person.pid()).peakRssMb;
    std::cout << "real-time client over the leagues journey: " << seconds << " s, CPU " << cpu << " s ("
              << 100.0 * cpu / seconds << " %), peak resident memory " << peak << " MB\n";
    ::testing::Test::RecordProperty("client_cpu_percent", std::to_string(100.0 * cpu / seconds));
    ::testing::Test::RecordProperty("client_peak_rss_mb", std::to_string(peak));
    EXPECT_EQ(person.Quit(), 0);
}
