// A hostile member in a real match: the official JavaScript Socket.IO client (tests/support/
// hostile-peer.js) joins two real clients on the real clock, the built-in bot (which owns the room) and a
// person driven through its joystick and shoot key, and sends what no honest client sends during play.
// Both real clients must play the match to its end with every body finite, its messages must come
// back bounded or not at all, and the recorded result must be the one both clients show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientProcess.h"
#include "HostilePeer.h"
#include "MatchScreens.h"
#include "PitchDriver.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

namespace {

// The position and velocity of every body at `paths` are finite numbers (a NaN reads as null).
::testing::AssertionResult BodiesFinite(ClientProcess& c, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        Json a = c.Send(Json{{"cmd", "get"}, {"path", path}});
        if (!a.value("ok", false)) continue;  // a disc that has left
        for (const char* key : {"position", "velocity"}) {
            const Json& v = a[key];
            if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number() ||
                !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>()))
                return ::testing::AssertionFailure() << path << " " << key << ": " << a.dump();
        }
    }
    return ::testing::AssertionSuccess();
}

// League points and wins after one match on a new account: a win 3, a draw 1, a loss 0.
Json RowAfter(const std::string& screen) {
    return Json{{"ls", screen == "WinScreen"    ? 3
                       : screen == "DrawScreen" ? 1
                                                : 0},
                {"w", screen == "WinScreen" ? 1 : 0}};
}

}  // namespace

TEST(HostileMember, CanNeitherKillNorDecideAMatchOfTwoRealClients) {
    std::string data = e2e::TempDir("hostile");
    testsupport::TestServer server({.env = {{"MATCH_LENGTH", "30"}, {"MATCH_START_WAIT", "3"}}});
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string suffix = std::to_string(getpid() % 100000);
    const std::string botName = "Kaleci" + suffix, personName = "durust" + suffix,
                      hostileName = "kotu" + suffix;

    // The bot searches as soon as it has signed up: it is first in the room, which makes it the owner.
    auto bot = e2e::RealTimeClient(server.Url(), data + "/bot", {"--bot", "--bot-name", botName});
    auto inRoom = [](const Json& s) { return s["room"].is_object(); };
    ASSERT_TRUE(bot->WaitFor(Json{{"cmd", "state"}}, inRoom, 30)) << bot->Log();
    auto person = e2e::RealTimeClient(server.Url(), data + "/person");
    ASSERT_TRUE(person->SignUpAndIn(personName, "dürüst-şifre")) << person->Log();
    ASSERT_TRUE(person->ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//FindMatchBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//FindMatchFindBtn"));
    ASSERT_TRUE(person->WaitFor(Json{{"cmd", "state"}}, inRoom, 10)) << person->Log();
    e2e::HostilePeer peer(server.Url(), hostileName);
    Json joined = peer.Command("join");
    ASSERT_TRUE(joined.value("ok", false)) << joined.dump();

    ASSERT_TRUE(person->WaitForScene("Online", 30)) << person->Log();
    ASSERT_TRUE(bot->WaitForScene("Online", 10)) << bot->Log();
    Json state = person->Send(Json{{"cmd", "state"}});
    const std::string team = state.value("team", ""), me = state.value("socketId", "");
    const std::string botTeam = bot->Send(Json{{"cmd", "state"}}).value("team", "");
    const Json& room = state["room"];
    ASSERT_NE(room.value("o", ""), joined.value("id", "")) << "the hostile member must not own the room";
    std::vector<std::string> bodies = {"//top"};
    for (const char* side : {"red", "blue"})
        for (const Json& member : room[side]) bodies.push_back("//" + member.value("id", ""));
    ASSERT_EQ(bodies.size(), 4u) << room.dump();
    ASSERT_TRUE(peer.Command("started", 60000).value("ok", false));

    // The attack while the person plays, as a player would, until the clock runs out.
    double cpuBefore = e2e::CostOf(person->pid()).cpuSeconds;
    auto wallBefore = std::chrono::steady_clock::now();
    Json attacked;
    std::thread attacker([&] { attacked = peer.Command("attack", 60000); });
    e2e::PitchDriver driver(*person, "//" + me, team == "red" ? 11.8f : -11.8f, false);
    int samples = 0;
    for (int step = 0; step < 3000 && driver.Step(); ++step) {
        if (step % 5 != 0) continue;
        if (person->Text("//timerText") == "00 : 00" || !e2e::ResultScreen(*person).empty()) break;
        if (step % 10 != 0) continue;
        ASSERT_TRUE(BodiesFinite(*person, bodies));
        ASSERT_TRUE(BodiesFinite(*bot, bodies));
        ++samples;
    }
    driver.Release();
    attacker.join();
    ASSERT_TRUE(attacked.value("ok", false)) << attacked.dump();

    // Both play the match to its end, each with its own result screen for the same score. The bot goes
    // home by itself 3 s after its screen; it logs what it showed.
    std::string personScreen, personScore;
    for (int i = 0; i < 150 && personScreen.empty(); ++i) {
        if (!(personScreen = e2e::ResultScreen(*person)).empty()) personScore = e2e::Score(*person);
        person->Send(Json{{"cmd", "wait"}, {"seconds", 0.1}});
    }
    double cpu = e2e::CostOf(person->pid()).cpuSeconds - cpuBefore;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    double peak = e2e::CostOf(person->pid()).peakRssMb;
    ASSERT_FALSE(personScreen.empty()) << person->Log();
    EXPECT_TRUE(BodiesFinite(*person, bodies));
    std::smatch botEnd;
    std::string botLog = bot->Log();
    ASSERT_TRUE(std::regex_search(
        botLog, botEnd, std::regex("the match is over, ([0-9]+) : ([0-9]+) \\(red : blue\\), on the (\\w+)")))
        << botLog;
    std::string botScore = botEnd[1].str() + ":" + botEnd[2].str(), botScreen = botEnd[3].str();
    EXPECT_EQ(botScore, personScore);
    EXPECT_EQ(personScreen, e2e::ScreenFor(team, personScore)) << personScore;
    EXPECT_EQ(botScreen, e2e::ScreenFor(botTeam, personScore)) << personScore;

    // Nothing of the attack came back as sent: no kick, no ball record, no report past its bounds.
    Json report = peer.Command("report");
    EXPECT_EQ(report.value("echoedKicks", -1), 0) << report.dump();
    EXPECT_EQ(report.value("ownBallRelayed", -1), 0) << report.dump();
    EXPECT_EQ(report.value("ownRecordsOutOfBounds", -1), 0) << report.dump();
    EXPECT_GT(report.value("ownRecords", 0), 0) << "its reports, bounded, were relayed";
    // The server ended the match with the score both clients show.
    Json ended = peer.Command("ended", 30000);
    ASSERT_TRUE(ended.value("ok", false)) << ended.dump();
    const Json& result = ended["timeUp"]["data"];
    EXPECT_EQ(result.value("status", ""), "3");
    EXPECT_EQ(result.value("redGoal", "") + ":" + result.value("blueGoal", ""), personScore);

    // The league table holds that result: the hostile member shares the bot's side.
    Json league = peer.Command("league");
    auto row = [&](const std::string& user) {
        for (const Json& r : league["rows"])
            if (r.value("u", "") == user) return Json{{"ls", r["ls"]}, {"w", r["w"]}};
        return Json();
    };
    EXPECT_EQ(row(personName), RowAfter(personScreen)) << league.dump();
    EXPECT_EQ(row(botName), RowAfter(botScreen)) << league.dump();
    EXPECT_EQ(row(hostileName), RowAfter(botScreen)) << league.dump();

    // The server logged what it dropped, a line per member and event at most every 10 s (the attack
    // takes a few seconds), and dropped nothing of the two real clients but a kick while play stood still.
    std::string log = e2e::ReadFile(server.LogPath());
    const std::string hostile = joined.value("id", "");
    int hostileLines = 0;
    std::istringstream lines(log);
    std::string honestDrops;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" dropped: ") == std::string::npos) continue;
        if (line.find(hostile) != std::string::npos)
            ++hostileLines;
        else if (line.find("a goal is being celebrated") == std::string::npos &&
                 line.find("play has not started") == std::string::npos)
            honestDrops += line + "\n";
    }
    const char* events[] = {"gameData",   "throwBall", "throwBallPass", "goal",
                            "goalFinish", "timeUp",    "playerReady"};
    for (const char* event : events)
        EXPECT_NE(log.find(std::string("\"") + event + "\" from " + hostile + " dropped: "),
                  std::string::npos)
            << event;
    EXPECT_LE(hostileLines, 2 * static_cast<int>(std::size(events)));
    EXPECT_EQ(honestDrops, "");
    std::printf(
        "score %s after %d samples of finite bodies; the real-time client used %.1f CPU s over %.1f s "
        "(%.0f %% of a core), peak resident memory %.1f MB; %d drop lines for the hostile member\n",
        personScore.c_str(), samples, cpu, wall, 100.0 * cpu / wall, peak, hostileLines);
}
