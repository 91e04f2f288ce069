#include "ClientProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace e2e {

std::string TempDir(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("discsoccer-e2e-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string ClientProcess::ProgramPath() {
    return DISCSOCCER_BINARY_DIR "/discsoccer";
}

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

void ClientProcess::Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("DISCSOCCER_SECRET_STORE", "file", 0);
    // This process's environment with `env` over it.
    std::vector<std::string> envStrings = env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const auto& x : env) overridden = overridden || x.compare(0, name.size() + 1, name + "=") == 0;
        if (!overridden) envStrings.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawnp(&pid_, argStrings[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    signal(SIGPIPE, SIG_IGN);
}

ClientProcess::~ClientProcess() {
    if (pid_ > 0) Quit(std::chrono::seconds(5));
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
}

int ClientProcess::Quit(std::chrono::seconds timeout) {
    if (pid_ <= 0) return -1;
    Send(Json{{"cmd", "quit"}}, std::chrono::seconds(5));
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(50000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

ClientProcess::Json ClientProcess::Send(const Json& command, std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return Json{{"ok", false}, {"error", "client not running"}};
    std::string line = command.dump() + "\n";
    if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return Json{{"ok", false}, {"error", "client closed its input"}};
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            Json j = Json::parse(answer, nullptr, false);
            if (j.is_discarded()) return Json{{"ok", false}, {"error", "not JSON: " + answer}};
            return j;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Json{{"ok", false}, {"error", "no answer in time to " + command.dump()}};
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[65536];
        ssize_t n = read(fromChild_, buf, sizeof buf);
        if (n <= 0) return Json{{"ok", false}, {"error", "client ended"}};
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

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

bool ClientProcess::ClickWhenReady(const std::string& path, double seconds, double settle) {
    bool ok = WaitFor(
        Json{{"cmd", "click"}, {"path", path}}, [](const Json& a) { return a.value("ok", false); }, seconds);
    Send(Json{{"cmd", "wait"}, {"seconds", settle}});
    return ok;
}

bool ClientProcess::Type(const std::string& path, const std::string& text) {
    return Send(Json{{"cmd", "type"}, {"path", path}, {"text", text}}).value("ok", false);
}

bool ClientProcess::SignedIn(const Json& state) {
    return state.contains("user") && state["user"].is_object();
}

bool ClientProcess::Shown(const std::string& path) {
    Json a = Send(Json{{"cmd", "get"}, {"path", path}});
    return a.value("ok", false) && a.value("visible", false);
}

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
    if (pid_ <= 0) return usage;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The fields after the command name in parentheses: utime and stime are the 12th and 13th.
    size_t close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        long ticks = 0;
        for (int i = 1; i <= 13 && fields >> field; ++i)
            if (i >= 12) ticks += std::stol(field);
        usage.cpuSeconds = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) usage.peakRssMb = std::stod(line.substr(6)) / 1024.0;
    usage.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return usage;
}

bool ClientProcess::LeaveResultScreen(double seconds) {
    return WaitFor(
        Json{{"cmd", "scene"}},
        [&](const Json& a) {
            if (a.value("scene", "") == "Menu") return true;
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

std::unique_ptr<ClientProcess> RealTimeClient(const std::string& url, const std::string& dataDir,
                                              std::vector<std::string> extra) {
    std::vector<std::string> argv = {
        ClientProcess::ProgramPath(), "--headless", "--control", "--server", url, "--data-dir", dataDir};
    for (auto& a : extra) argv.push_back(a);
    return std::make_unique<ClientProcess>(argv, std::vector<std::pair<std::string, std::string>>{},
                                           dataDir + "/client.log");
}

std::string ClientProcess::Log() const {
    std::ifstream in(logPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace e2e
