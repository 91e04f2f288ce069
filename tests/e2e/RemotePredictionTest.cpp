// A whole match with remote prediction on, through a proxy that holds everything 100 ms each way: a
// person-like client on the real clock (as players run it) against the built-in bot, both with
// --remote-prediction. The match must end normally with the same score and the right result on both,
// and the person's client must have timed the echoes of its own reports through the real server and
// the delay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

#include "ClientProcess.h"
#include "FaultProxy.h"
#include "MatchScreens.h"
#include "PitchDriver.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using e2e::ResultScreen;
using e2e::Score;
using e2e::ScreenFor;
using Json = ClientProcess::Json;

namespace {

// The position of the element at `path`, or none.
bool PositionOf(ClientProcess& c, const std::string& path, float& x, float& y) {
    Json a = c.Send(Json{{"cmd", "get"}, {"path", path}});
    if (!a.value("ok", false) || !a.contains("position")) return false;
    x = a["position"][0].get<float>();
    y = a["position"][1].get<float>();
    return true;
}

}  // namespace

TEST(RemotePrediction, AMatchThroughADelayEndsNormallyWithTheEchoesTimed) {
    testsupport::TestServer server({.env = {{"MATCH_LENGTH", "25"}}});
    ASSERT_TRUE(server.Start()) << server.Error();
    e2e::FaultProxy proxy(server.Port());
    ASSERT_TRUE(proxy.running());
    ASSERT_EQ(proxy.Command("delay 100").rfind("ok", 0), 0u);
    auto bot = e2e::RealTimeClient(proxy.Url(), e2e::TempDir("prediction-bot"),
                                   {"--bot", "--bot-name", "TahminBot", "--remote-prediction"});
    auto person =
        e2e::RealTimeClient(proxy.Url(), e2e::TempDir("prediction-person"), {"--remote-prediction"});
    std::string name = "tahmin" + std::to_string(getpid() % 100000);
    ASSERT_TRUE(person->SignUpAndIn(name, "gecikme-1")) << person->Log();

    ASSERT_TRUE(person->ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//FindMatchBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//FindMatchFindBtn"));
    ASSERT_TRUE(person->WaitForScene("Online", 40)) << "the bot did not join\n" << bot->Log();
    ASSERT_TRUE(bot->WaitForScene("Online", 10)) << bot->Log();
    Json state = person->Send(Json{{"cmd", "state"}});
    std::string team = state.value("team", ""), me = state.value("socketId", "");
    ASSERT_TRUE(team == "red" || team == "blue") << state.dump();
    std::string botTeam = bot->Send(Json{{"cmd", "state"}}).value("team", "");
    std::string botId = bot->Send(Json{{"cmd", "state"}}).value("socketId", "");

    // Play until the clock runs out or a result shows. How far the person's copy of the bot's disc is from
    // where the bot has it is printed, not judged: two processes on a busy machine are looked at one
    // after the other.
    ASSERT_TRUE(person->WaitFor(
        Json{{"cmd", "get"}, {"path", "//ShootBtn"}}, [](const Json& a) { return a.value("visible", false); },
        15));
    e2e::PitchDriver driver(*person, "//" + me, team == "red" ? 11.8f : -11.8f, false);
    double apart = 0.0;
    int looks = 0;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int step = 0; std::chrono::steady_clock::now() < giveUp; ++step) {
        if (!driver.Step(0.05)) break;
        if (step % 10 != 0) continue;
        if (!ResultScreen(*person).empty()) break;
        float px, py, bx, by;
        if (PositionOf(*person, "//" + botId, px, py) && PositionOf(*bot, "//" + botId, bx, by)) {
            apart += std::hypot(px - bx, py - by);
            ++looks;
        }
    }
    driver.Release();

    std::string personScreen, botScreen, personScore, botScore;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while ((personScreen.empty() || botScreen.empty()) && std::chrono::steady_clock::now() < until) {
        if (personScreen.empty() && !(personScreen = ResultScreen(*person)).empty())
            personScore = Score(*person);
        if (botScreen.empty() && !(botScreen = ResultScreen(*bot)).empty()) botScore = Score(*bot);
        person->Send(Json{{"cmd", "wait"}, {"seconds", 0.1}});
    }
    ASSERT_FALSE(personScreen.empty()) << person->Log();
    ASSERT_FALSE(botScreen.empty()) << bot->Log();
    EXPECT_EQ(botScore, personScore);
    EXPECT_EQ(personScreen, ScreenFor(team, personScore)) << personScore;
    EXPECT_EQ(botScreen, ScreenFor(botTeam, personScore)) << personScore;
    std::printf(
        "match %s (%s); the bot's disc on the person's pitch was %.2f units from the bot's own on "
        "average over %d looks\n",
        personScore.c_str(), team.c_str(), looks ? apart / looks : 0.0, looks);

    // Home: the match's end line gives the age its reports were advanced by, from the echoes of its own.
    ASSERT_TRUE(person->LeaveResultScreen()) << person->Log();
    auto usage = person->CurrentUsage();
    std::printf("person's client on the real clock: %.1f s of CPU in %.0f s (%.1f %%), peak RSS %.1f MB\n",
                usage.cpuSeconds, usage.wallSeconds, 100.0 * usage.cpuSeconds / usage.wallSeconds,
                usage.peakRssMb);
    std::smatch m;
    std::string log = person->Log();
    ASSERT_TRUE(
        std::regex_search(log, m, std::regex(R"(advanced by ([0-9.]+) s, the age of ([0-9]+) echoes)")))
        << log;
    double age = std::stod(m[1].str());
    int echoes = std::stoi(m[2].str());
    std::printf("reports advanced by %.3f s from %d echoes\n", age, echoes);
    // 100 ms each way, and the server's relay tick on top.
    EXPECT_GE(age, 0.2);
    EXPECT_LT(age, 0.45);
    EXPECT_GT(echoes, 100);
}
