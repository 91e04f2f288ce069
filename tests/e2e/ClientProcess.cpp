/*
 * Starts the game client as a child process and drives it from a test by writing one JSON command
 * per line and reading one JSON answer back. The constructors build an argument list and hand it
 * to Spawn; from then on Send is the single point where commands go out and answers come in.
 * WaitFor repeats a Send until a predicate accepts the answer, and the scene, text and click
 * helpers and the sign-up journey are built on it. CPU and memory figures come from /proc instead,
 * so reading them costs the client no command.
 */
#include "ClientProcess.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace e2e {

// Asking twice for the same name within one test empties the first folder, so clients that run
// side by side need different names.
std::string TempDir(const std::string& name) {
    namespace fs = std::filesystem;
    // One folder per test and name under the build tree, emptied when the test runs again: a run leaves
    // the data and screenshots of its last pass, and repeated runs do not pile folders up.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // current_test_info() is null when no test is running, and the folder is then called
    // "no-test".
    std::string testName = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
    fs::path dir = fs::path(DISCSOCCER_BINARY_DIR) / "e2e-output" / testName / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string ClientProcess::ProgramPath() {
    return DISCSOCCER_BINARY_DIR "/discsoccer";
}

// `dataDir` must exist already, because the log is placed directly in it. Each frame counts as
// 0.02 s of game time here; a client on the real clock has to use the other constructor.
ClientProcess::ClientProcess(const std::string& serverUrl, const std::string& dataDir,
                             std::vector<std::string> extraArgs) {
    logPath_ = dataDir + "/client.log";
    std::vector<std::string> args = {ProgramPath(), "--headless", "--control",  "--fixed-dt", "0.02",
                                     "--server",    serverUrl,    "--data-dir", dataDir};
    for (auto& a : extraArgs) args.push_back(a);
    Spawn(args, {});
}

ClientProcess::ClientProcess(std::vector<std::string> argv,
                             std::vector<std::pair<std::string, std::string>> env, std::string logPath)
    : logPath_(std::move(logPath)) {
    std::vector<std::string> extra;
    for (auto& [name, value] : env) extra.push_back(name + "=" + value);
    Spawn(argv, extra);
}

// The variables are set in the test process itself, before the child's environment is put together
// from it, so they also stay set for children started later. The last argument decides who wins: 1
// forces the dummy audio and video drivers, while 0 keeps a secret store already chosen in the
// environment.
void ClientProcess::Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("DISCSOCCER_SECRET_STORE", "file", 0);
    child_ = std::make_unique<LineChild>(args, LineChild::EnvironmentWith(env), logPath_);
}

ClientProcess::~ClientProcess() {
    if (running()) Quit(std::chrono::seconds(5));
}

// The answer to "quit" is ignored, since the client may end before giving one. Up to 5 s can pass
// waiting for that answer before `timeout` starts to count, and a client that had already ended
// gives -1 as well.
int ClientProcess::Quit(std::chrono::seconds timeout) {
    if (!running()) return -1;
    Send(Json{{"cmd", "quit"}}, std::chrono::seconds(5));
    child_->CloseInput();
    return child_->Wait(timeout);
}

// Each failure handled here comes back as an object with "ok" false and an "error" text, so
// callers can read value("ok", false) without first asking whether the client is alive.
ClientProcess::Json ClientProcess::Send(const Json& command, std::chrono::milliseconds timeout) {
    if (!running()) return Json{{"ok", false}, {"error", "client not running"}};
    if (!child_->WriteLine(command.dump())) return Json{{"ok", false}, {"error", "client closed its input"}};
    std::string why;
    auto answer = child_->ReadLine(timeout, &why);
    if (!answer)
        return Json{{"ok", false},
                    {"error", why == "ended" ? "client ended" : "no answer in time to " + command.dump()}};
    // The false argument turns parse exceptions off: a bad line gives a discarded value, which is
    // reported together with the raw text.
    Json j = Json::parse(*answer, nullptr, false);
    if (j.is_discarded()) return Json{{"ok", false}, {"error", "not JSON: " + *answer}};
    return j;
}

// The limit counts the waiting time asked of the client, not wall time or time the predicate
// spends on commands of its own. The command goes out before the first wait, so even `maxSeconds`
// 0 asks once. With 5 s and a step of 0.1 that is about 50 rounds. The command is sent anew each
// round, so one with an effect, such as a click, is repeated until accepted.
bool ClientProcess::WaitFor(const Json& command, const std::function<bool(const Json&)>& predicate,
                            double maxSeconds, double step) {
    for (double waited = 0; waited <= maxSeconds; waited += step) {
        Json a = Send(command);
        if (predicate(a)) return true;
        Send(Json{{"cmd", "wait"}, {"seconds", step}});
    }
    return false;
}

bool ClientProcess::WaitForScene(const std::string& scene, double maxSeconds) {
    return WaitFor(
        Json{{"cmd", "scene"}}, [&](const Json& a) { return a.value("scene", "") == scene; }, maxSeconds);
}

// The "ok" check matters when `text` is empty: an error answer without a "text" would otherwise
// match.
bool ClientProcess::WaitForText(const std::string& path, const std::string& text, double maxSeconds) {
    return WaitFor(
        Json{{"cmd", "get"}, {"path", path}},
        [&](const Json& a) { return a.value("ok", false) && a.value("text", "") == text; }, maxSeconds);
}

// The polled command is the click itself, so polling stops at the first click the client accepts.
// The settle time passes even when no click succeeded.
bool ClientProcess::ClickWhenReady(const std::string& path, double seconds, double settle) {
    bool ok = WaitFor(
        Json{{"cmd", "click"}, {"path", path}}, [](const Json& a) { return a.value("ok", false); }, seconds);
    Send(Json{{"cmd", "wait"}, {"seconds", settle}});
    return ok;
}

bool ClientProcess::Type(const std::string& path, const std::string& text) {
    return Send(Json{{"cmd", "type"}, {"path", path}, {"text", text}}).value("ok", false);
}

// contains() must come first, because reading a missing key of a const JSON object with [] is
// undefined. A null user counts as signed out.
bool ClientProcess::SignedIn(const Json& state) {
    return state.contains("user") && state["user"].is_object();
}

bool ClientProcess::Screenshot(const std::string& path) {
    return Send(Json{{"cmd", "screenshot"}, {"path", path}}).value("ok", false);
}

bool ClientProcess::Shown(const std::string& path) {
    Json a = Send(Json{{"cmd", "get"}, {"path", path}});
    return a.value("ok", false) && a.value("visible", false);
}

// The steps are chained with ||, so the first one that fails ends the journey and leaves the
// screen as it was, ready for the caller to print the log. It has to start from a client that
// reaches the menu scene within 10 s.
bool ClientProcess::SignUpAndIn(const std::string& username, const std::string& password, bool leaveDaily) {
    if (!WaitForScene("Menu", 10) || !ClickWhenReady("//SettingsBtn") || !ClickWhenReady("//ProfileBtn") ||
        !ClickWhenReady("//ProfileSignupBtn"))
        return false;
    if (!Type("//signupNameSurname", "Test Oyuncu") || !Type("//signupUsername", username) ||
        !Type("//signupEmail", username + "@example.org") || !Type("//signupPassword", password) ||
        !ClickWhenReady("//ProfileSignupOkeyBtn", 5, 1.0) || !ClickWhenReady("//NotificationClose") ||
        !ClickWhenReady("//ProfileSigninBtn"))
        return false;
    if (!Type("//signinUsernameEmail", username) || !Type("//signinPassword", password) ||
        !ClickWhenReady("//ProfileSigninOkeyBtn"))
        return false;
    // An accepted click on the sign-in button does not prove the sign-in worked, so the client's
    // state is polled until it holds a user record.
    if (!WaitFor(Json{{"cmd", "state"}}, SignedIn, 5)) return false;
    // The close button steps back from the profile to the settings menu, then closes the pop-up.
    for (int i = 0; i < 3 && Send(Json{{"cmd", "get"}, {"path", "//Settings"}}).value("ok", false); ++i)
        if (!ClickWhenReady("//CloseBtn")) return false;
    // A new account's daily reward waits: it is taken plainly, which brings the main screen back.
    if (leaveDaily)
        return WaitFor(
            Json{{"cmd", "get"}, {"path", "//Daily"}}, [](const Json& a) { return a.value("ok", false); }, 5);
    if (Shown("//Daily") && !ClickWhenReady("//TakeBtn")) return false;
    // A confirmation may still be open over the main screen.
    while (Send(Json{{"cmd", "click"}, {"path", "//NotificationClose"}}).value("ok", false))
        Send(Json{{"cmd", "wait"}, {"seconds", 0.5}});
    return true;
}

ClientProcess::Usage ClientProcess::CurrentUsage() const {
    Usage usage;
    if (!running()) return usage;
    ProcessCost cost = CostOf(child_->pid());
    usage.cpuSeconds = cost.cpuSeconds;
    usage.peakRssMb = cost.peakRssMb;
    usage.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return usage;
}

void ClientProcess::PrintUsage(const std::string& what) const {
    Usage u = CurrentUsage();
    std::printf("%s: %.1f s CPU over %.1f s (%.1f %%), peak %.1f MB\n", what.c_str(), u.cpuSeconds,
                u.wallSeconds, 100.0 * u.cpuSeconds / u.wallSeconds, u.peakRssMb);
}

// Streaming the buffer needs no file size, which matters for /proc, where files report a size of
// 0.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The two figures are read from separate files, so one can stay at -1 while the other is filled
// in.
ProcessCost CostOf(pid_t pid) {
    ProcessCost cost;
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the command name in parentheses: utime and stime are the 12th and 13th.
    size_t close = stat.rfind(')');
    // The search runs from the end because a command name may contain a ")" itself. Adding 2 skips
    // the parenthesis and the space, so the first field read is the process state.
    if (close != std::string::npos && close + 2 < stat.size()) {
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        long ticks = 0;
        for (int i = 1; i <= 13 && fields >> field; ++i)
            if (i >= 12) ticks += std::stol(field);
        // Clock ticks become seconds: at 100 ticks per second, 250 ticks are 2.5 s.
        cost.cpuSeconds = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    // rfind with position 0 tests for a prefix. stod skips the blanks after the colon and stops
    // before the unit, so "VmHWM: 40243 kB" gives 40243 / 1024, about 39.3 MB.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) cost.peakRssMb = std::stod(line.substr(6)) / 1024.0;
    return cost;
}

// The predicate does the work here: each round takes at most one action and then returns false, so
// success is reported only when a later "scene" answer says "Menu".
bool ClientProcess::LeaveResultScreen(double seconds) {
    return WaitFor(
        Json{{"cmd", "scene"}},
        [&](const Json& a) {
            if (a.value("scene", "") == "Menu") return true;
            // An overlay without a skip button means the advert cannot be skipped yet, so the
            // round does nothing. Home is pressed only when neither is shown.
            if (Shown("//AdSkipBtn"))
                Send(Json{{"cmd", "click"}, {"path", "//AdSkipBtn"}});
            else if (!Shown("//AdOverlay"))
                Send(Json{{"cmd", "click"}, {"path", "//WinLoseHomeBtn"}});
            return false;
        },
        seconds, 0.3);
}

std::string ClientProcess::Text(const std::string& path) {
    Json a = Send(Json{{"cmd", "get"}, {"path", path}});
    return a.contains("text") && a["text"].is_string() ? a["text"].get<std::string>() : std::string();
}

// This goes through the `argv` constructor because the other one adds --fixed-dt.
std::unique_ptr<ClientProcess> RealTimeClient(const std::string& url, const std::string& dataDir,
                                              std::vector<std::string> extra) {
    std::filesystem::create_directories(dataDir);  // its log is opened there before the program runs
    std::vector<std::string> argv = {
        ClientProcess::ProgramPath(), "--headless", "--control", "--server", url, "--data-dir", dataDir};
    for (auto& a : extra) argv.push_back(a);
    return std::make_unique<ClientProcess>(argv, std::vector<std::pair<std::string, std::string>>{},
                                           dataDir + "/client.log");
}

// The file is read again on each call, so the text covers what has been written so far and stays
// available after the client has ended.
std::string ClientProcess::Log() const {
    return ReadFile(logPath_);
}

}  // namespace e2e
