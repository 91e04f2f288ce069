// The game as players run it: scripts/run.sh starts the server and the bot, and its client runs on the
// real clock (no fixed frame time, no lock-step), driven here through the control interface that
// run.sh passes through. These tests hold the run's own costs to account: a match clock that keeps real
// time, a bot whose memory stays flat, and nothing left running once the client quits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "ClientProcess.h"
#include "PitchDriver.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;
using Clock = std::chrono::steady_clock;

namespace {

// A port on 127.0.0.1 that nothing listens on now.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// scripts/run.sh with `clientArgs` for its client, its data in a fresh folder and the server on a free
// port; `env` adds server settings (MATCH_LENGTH ...).
struct RunScript {
    explicit RunScript(const std::string& name, std::vector<std::pair<std::string, std::string>> env = {})
        : data(e2e::TempDir(name)), port(FreePort()) {
        env.emplace_back("PORT", std::to_string(port));
        env.emplace_back("RUN_DATA_DIR", data);
        client = std::make_unique<ClientProcess>(
            std::vector<std::string>{"bash", testsupport::TestServer::RepoDir() + "/scripts/run.sh",
                                     "--headless", "--control", "--data-dir", data + "/person"},
            env, data + "/run.log");
    }
    // The pid that run.sh printed in its line starting with `what` ("game server", "bot player"), or 0.
    pid_t PidOf(const std::string& what) const {
        std::smatch m;
        std::string log = e2e::ReadFile(data + "/run.log");
        if (!std::regex_search(log, m, std::regex(what + ":.*\\(pid ([0-9]+)"))) return 0;
        return static_cast<pid_t>(std::stoi(m[1]));
    }
    std::string Logs() const {
        return "--- run.sh and client:\n" + e2e::ReadFile(data + "/run.log") + "--- bot:\n" +
               e2e::ReadFile(data + "/bot/bot.log") + "--- server:\n" + e2e::ReadFile(data + "/server.log");
    }

    std::string data;
    int port;
    std::unique_ptr<ClientProcess> client;
};

bool Alive(pid_t pid) {
    return pid > 0 && kill(pid, 0) == 0;
}

// Seconds left on a match clock "MM : SS", or -1.
int ClockSeconds(const std::string& text) {
    std::smatch m;
    if (!std::regex_match(text, m, std::regex("([0-9]{2}) : ([0-9]{2})"))) return -1;
    return std::stoi(m[1]) * 60 + std::stoi(m[2]);
}

std::string ResultScreen(ClientProcess& c) {
    for (const char* s : {"WinScreen", "LoseScreen", "DrawScreen"})
        if (c.Shown(std::string("//") + s)) return s;
    return "";
}

}  // namespace

TEST(RunScript, StartsServerBotAndClientAndLeavesNothingRunningWhenTheClientQuits) {
    RunScript run("run-smoke");
    ClientProcess& client = *run.client;
    ASSERT_TRUE(client.running());
    // The first start may still configure or build; a built tree is up in a few seconds.
    ASSERT_TRUE(client.WaitForScene("Menu", 120)) << run.Logs();
    pid_t server = run.PidOf("game server"), bot = run.PidOf("bot player");
    EXPECT_TRUE(Alive(server)) << run.Logs();
    EXPECT_TRUE(Alive(bot)) << run.Logs();
    // The server counts this client and the bot. A signed-out connection hears the count once when it
    // opens; signed in, it hears every change.
    ASSERT_TRUE(client.SignUpAndIn("kosucu" + std::to_string(getpid() % 100000), "koşu-şifresi"))
        << run.Logs();
    EXPECT_TRUE(client.WaitFor(
        Json{{"cmd", "state"}}, [](const Json& s) { return s.value("onlineCount", 0) == 2; }, 20))
        << client.Send(Json{{"cmd", "state"}}).dump() << run.Logs();

    EXPECT_EQ(client.Quit(std::chrono::seconds(15)), 0) << run.Logs();
    for (int i = 0; i < 50 && (Alive(server) || Alive(bot)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(Alive(server)) << "the game server outlived run.sh";
    EXPECT_FALSE(Alive(bot)) << "the bot outlived run.sh";
}

TEST(RunScript, APersonOnTheRealClockPlaysTheBotToTheEndInRealTime) {
    constexpr int kMatchLength = 40;
    RunScript run("run-match", {{"MATCH_LENGTH", std::to_string(kMatchLength)}, {"MATCH_START_WAIT", "1"}});
    ClientProcess& person = *run.client;
    std::string name = "gercek" + std::to_string(getpid() % 100000);
    ASSERT_TRUE(person.SignUpAndIn(name, "gerçek-şifre")) << run.Logs();
    ASSERT_TRUE(person.ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(person.ClickWhenReady("//FindMatchBtn"));
    ASSERT_TRUE(person.ClickWhenReady("//FindMatchFindBtn"));
    ASSERT_TRUE(person.WaitForScene("Online", 40)) << "the bot did not join\n" << run.Logs();
    pid_t bot = run.PidOf("bot player");
    ASSERT_TRUE(Alive(bot));

    // Play starts on the server's match length; from then on the clock is read against the wall clock.
    ASSERT_TRUE(person.WaitFor(
        Json{{"cmd", "get"}, {"path", "//timerText"}},
        [&](const Json& a) { return ClockSeconds(a.value("text", "")) == kMatchLength - 1; }, 20))
        << person.Text("//timerText") << run.Logs();
    auto start = Clock::now();
    int startClock = kMatchLength - 1;
    std::string team = person.Send(Json{{"cmd", "state"}}).value("team", "");
    std::string me = person.Send(Json{{"cmd", "state"}}).value("socketId", "");
    e2e::PitchDriver driver(person, "//" + me, team == "red" ? 11.8f : -11.8f, false);
    double wallAtLastRead = 0;
    int clockAtLastRead = startClock, goals = 0;
    std::string score = "0:0";
    while (Clock::now() - start < std::chrono::seconds(3 * kMatchLength)) {
        if (!driver.Step(0.05)) break;
        int clock = ClockSeconds(person.Text("//timerText"));
        std::string nowScore = person.Text("//redGoalText") + ":" + person.Text("//blueGoalText");
        if (nowScore != score) ++goals, score = nowScore;
        if (clock < 0 || clock <= 3 || !ResultScreen(person).empty()) break;
        wallAtLastRead = std::chrono::duration<double>(Clock::now() - start).count();
        clockAtLastRead = clock;
    }
    driver.Release();

    // The clock kept real time: it never ran ahead, and it fell behind only by the goal celebrations
    // (2.6 s each, during which it stands still) and the reading's own granularity.
    double ran = startClock - clockAtLastRead;
    EXPECT_GT(wallAtLastRead, kMatchLength / 2.0) << "the match was read for too short a time";
    EXPECT_LE(ran, wallAtLastRead + 1.5) << "clock ran ahead of the wall clock";
    EXPECT_GE(ran, wallAtLastRead - 2.8 * goals - 2.5) << "clock ran slow: " << ran << " s of match in "
                                                       << wallAtLastRead << " s with " << goals << " goals";

    // Both sides see their result screen: the person here, the bot in its log.
    std::string screen;
    ASSERT_TRUE(person.WaitFor(
        Json{{"cmd", "scene"}}, [&](const Json&) { return !(screen = ResultScreen(person)).empty(); }, 20))
        << run.Logs();
    std::string finalScore = person.Text("//redGoalText") + " : " + person.Text("//blueGoalText");
    bool botSawIt = false;
    for (int i = 0; i < 100 && !botSawIt; ++i) {
        botSawIt = e2e::ReadFile(run.data + "/bot/bot.log").find("the match is over, " + finalScore) !=
                   std::string::npos;
        if (!botSawIt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(botSawIt) << "the bot did not show the result " << finalScore << "\n" << run.Logs();

    // A leak check, not a timing: a bot at rest holds about 25 MB.
    double rss = e2e::CostOf(bot).peakRssMb;
    EXPECT_GT(rss, 0);
    EXPECT_LT(rss, 250) << "the bot's peak resident memory over the match";
    std::printf("real-run match: %s %s, clock ran %.0f s in %.1f s with %d goals; bot peak RSS %.1f MB\n",
                screen.c_str(), finalScore.c_str(), ran, wallAtLastRead, goals, rss);

    EXPECT_TRUE(person.LeaveResultScreen());
}
