// Kick-offs as players meet them, on the real clock: the built-in bot as scripts/run.sh starts it (normal
// level), a person driven through the joystick and a hostile member (the official JavaScript Socket.IO
// client) on the bot's side. After the bot's side scores, the person's side kicks off: the bot's disc stays
// out of the person's half and the centre circle on both real clients until the person's disc touches the
// ball, and what the hostile member sends to take the kick-off itself comes back to no one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "ClientProcess.h"
#include "HostilePeer.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

namespace {

// The ground of a blue kick-off, which red's discs keep clear of with their whole body (disc radius 0.43,
// centre circle 1.8); a hair of slack for the numbers' round trip as text.
bool InBluesGround(const Json& position) {
    double x = position[0].get<double>(), y = position[1].get<double>();
    return x > -0.43 + 0.02 || std::hypot(x, y) < 2.23 - 0.02;
}

Json Get(ClientProcess& c, const std::string& path) {
    return c.Send(Json{{"cmd", "get"}, {"path", path}});
}

// Steers the person's disc toward `target` and lets `seconds` of game time pass.
void SteerTo(ClientProcess& c, const Json& from, double tx, double ty, double seconds = 0.1) {
    double dx = tx - from[0].get<double>(), dy = ty - from[1].get<double>(), d = std::hypot(dx, dy);
    if (d < 0.2) dx = dy = 0, d = 1;
    c.Send(Json{{"cmd", "joystick"}, {"x", dx / d}, {"y", dy / d}});
    c.Send(Json{{"cmd", "wait"}, {"seconds", seconds}});
}

}  // namespace

TEST(KickOff, TheScoringSideWaitsOutTheOthersKickOffAndAHostileMemberCannotTakeIt) {
    std::string data = e2e::TempDir("kickoff");
    testsupport::TestServer server({.env = {{"MATCH_LENGTH", "120"}, {"MATCH_START_WAIT", "3"}}});
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string suffix = std::to_string(getpid() % 100000);

    // The bot searches first: red, and the room's owner. Then the person (blue) and the hostile (red).
    auto bot = e2e::RealTimeClient(server.Url(), data + "/bot", {"--bot", "--bot-name", "Golcu" + suffix});
    auto inRoom = [](const Json& s) { return s["room"].is_object(); };
    ASSERT_TRUE(bot->WaitFor(Json{{"cmd", "state"}}, inRoom, 30)) << bot->Log();
    auto person = e2e::RealTimeClient(server.Url(), data + "/person");
    ASSERT_TRUE(person->SignUpAndIn("baslama" + suffix, "santra-şifre")) << person->Log();
    double restCpu = e2e::CostOf(person->pid()).cpuSeconds;
    person->Send(Json{{"cmd", "wait"}, {"seconds", 5}});
    restCpu = e2e::CostOf(person->pid()).cpuSeconds - restCpu;
    ASSERT_TRUE(person->ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//FindMatchBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//FindMatchFindBtn"));
    ASSERT_TRUE(person->WaitFor(Json{{"cmd", "state"}}, inRoom, 10)) << person->Log();
    e2e::HostilePeer peer(server.Url(), "hirsiz" + suffix);
    Json joined = peer.Command("join");
    ASSERT_TRUE(joined.value("ok", false)) << joined.dump();
    ASSERT_EQ(joined.value("team", ""), "red");
    ASSERT_TRUE(person->WaitForScene("Online", 30)) << person->Log();
    ASSERT_TRUE(bot->WaitForScene("Online", 10)) << bot->Log();
    Json state = person->Send(Json{{"cmd", "state"}});
    ASSERT_EQ(state.value("team", ""), "blue");
    const std::string me = "//" + state.value("socketId", "");
    std::string botDisc;
    for (const Json& m : state["room"]["red"])
        if (m.value("id", "") != joined.value("id", "")) botDisc = "//" + m.value("id", "");
    const std::string hostileDisc = "//" + joined.value("id", "");
    ASSERT_TRUE(peer.Command("started", 60000).value("ok", false));
    person->Send(Json{{"cmd", "wait"}, {"seconds", 3.5}});  // the start countdown

    // The person keeps out of the way, up in a corner of his own half, until the bot has scored.
    bool scored = false;
    for (int i = 0; i < 900 && !scored; ++i) {
        Json pos = Get(*person, me)["position"];
        SteerTo(*person, pos, 7.5, 5.8);
        scored = person->Text("//redGoalText") == "1";
    }
    person->Send(Json{{"cmd", "joystick"}, {"x", 0}, {"y", 0}});
    ASSERT_TRUE(scored) << "the bot did not score in 90 s\n" << bot->Log();
    ASSERT_EQ(person->Text("//blueGoalText"), "0");
    // The goal's banner, then the discs back on their places: blue's kick-off.
    ASSERT_TRUE(person->WaitFor(
        Json{{"cmd", "get"}, {"path", "//goalImg"}},
        [](const Json& a) { return a.contains("anchoredPosition") && a["anchoredPosition"][0] == 1920; }, 6));
    ASSERT_TRUE(person->Shown("//rightStart"));
    EXPECT_FALSE(person->Shown("//leftStart"));

    // Five seconds of blue's kick-off, the hostile member's attempts in the middle of them: the bot's
    // disc stays out of blue's ground on both real clients, the hostile's copy too, and nothing of the
    // hostile member's comes back.
    Json stolen;
    int samples = 0;
    auto start = std::chrono::steady_clock::now();
    std::thread thief;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        if (samples == 10) thief = std::thread([&] { stolen = peer.Command("steal"); });
        for (ClientProcess* c : {person.get(), bot.get()}) {
            Json bot = Get(*c, botDisc);
            ASSERT_TRUE(bot.contains("position")) << bot.dump();
            ASSERT_FALSE(InBluesGround(bot["position"])) << "sample " << samples << ": " << bot.dump();
        }
        Json hostile = Get(*person, hostileDisc);
        ASSERT_FALSE(InBluesGround(hostile["position"])) << "sample " << samples << ": " << hostile.dump();
        ASSERT_TRUE(person->Shown("//rightStart"))
            << "sample " << samples << "\n"
            << e2e::ReadFile(server.LogPath()) << "--- the person's log:\n"
            << person->Log();
        ++samples;
        person->Send(Json{{"cmd", "wait"}, {"seconds", 0.1}});
    }
    thief.join();
    ASSERT_TRUE(stolen.value("ok", false)) << stolen.dump();
    EXPECT_EQ(stolen.value("echoedKicks", -1), 0) << stolen.dump();
    EXPECT_EQ(stolen.value("echoedMarkers", -1), 0) << stolen.dump();
    EXPECT_NE(e2e::ReadFile(server.LogPath()).find("dropped: the kick-off belongs to blue"),
              std::string::npos);

    // The person runs to the ball: his touch ends the kick-off, and the bot goes for the ball.
    bool touched = false;
    for (int i = 0; i < 60 && !touched; ++i) {
        SteerTo(*person, Get(*person, me)["position"], 0, 0);
        touched = !person->Shown("//rightStart");
    }
    ASSERT_TRUE(touched) << person->Log();
    bool chased = false;
    for (int i = 0; i < 60 && !chased; ++i) {
        chased = InBluesGround(Get(*person, botDisc)["position"]);
        person->Send(Json{{"cmd", "wait"}, {"seconds", 0.1}});
    }
    EXPECT_TRUE(chased) << "the bot went for the ball once the kick-off was taken";

    e2e::ProcessCost cost = e2e::CostOf(person->pid());
    std::printf(
        "%d samples of blue's kick-off; the person's client used %.2f CPU s in 5 s at rest in the menu, and "
        "%.1f CPU s in all with a peak resident memory of %.1f MB\n",
        samples, restCpu, cost.cpuSeconds, cost.peakRssMb);
}
