/*
 * Runs a Node.js server as a child process and controls it with signals. Start forks, sends the
 * child's output to a log file and polls that file until the port appears; Stop, Pause and Resume
 * then act on the stored process id. A pid_ of -1 means there is no process to signal, while port_
 * outlives a stop so that Restart can ask for the same port. The log folder made in the
 * constructor has to exist before Start can work.
 */
#include "support/TestServer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#ifndef DISCSOCCER_REPO_DIR
#error "DISCSOCCER_REPO_DIR must be defined by the build"
#endif

namespace testsupport {

namespace {

using namespace std::chrono_literals;

// The port from the "listening on http://HOST:PORT" line, or 0 while the line is not there yet.
int FindListeningPort(const std::string& logPath) {
    // The file is read from the top on each poll, so no position has to be kept between calls.
    std::ifstream log(logPath);
    std::string line;
    constexpr std::string_view kPrefix = "listening on http://";
    while (std::getline(log, line)) {
        if (line.rfind(kPrefix, 0) != 0) continue;
        std::size_t colon = line.rfind(':');
        if (colon == std::string::npos || colon < kPrefix.size()) continue;
        return std::atoi(line.c_str() + colon + 1);
    }
    return 0;
}

// An exited child stays a zombie that kill(pid, 0) still finds, so a child of this process is
// detected and reaped with waitpid. ECHILD means there is nothing left to reap.
bool WaitGone(pid_t pid, bool owned, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (owned) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid || (r < 0 && errno == ECHILD)) return true;
        } else if (kill(pid, 0) != 0 && errno == ESRCH) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

}  // namespace

std::string TestServer::RepoDir() {
    return DISCSOCCER_REPO_DIR;
}

TestServer::TestServer(TestServerOptions options) : options_(std::move(options)) {
    // mkdtemp writes the final name into this array, so it must be writable. On failure logDir_
    // stays empty and Start reports it.
    char dirTemplate[] = "/tmp/discsoccer-server-XXXXXX";
    if (mkdtemp(dirTemplate)) logDir_ = dirTemplate;
}

TestServer::~TestServer() {
    if (!owned_) return;  // released: the log belongs to whoever keeps the server
    Stop();
    // The log is kept only when the test failed, where a message points to it.
    if (!logDir_.empty() && !::testing::Test::HasFailure()) {
        std::error_code ignored;
        std::filesystem::remove_all(logDir_, ignored);
    }
}

std::string TestServer::Url() const {
    return "ws://127.0.0.1:" + std::to_string(port_);
}

bool TestServer::Start() {
    if (pid_ > 0) return true;
    if (logDir_.empty()) {
        error_ = "no temporary folder for the server log";
        return false;
    }
    // The counter is shared by all instances. A new file name per start keeps the polling below
    // from finding the listening line of an earlier run.
    static int starts = 0;
    logPath_ = logDir_ + "/server-" + std::to_string(++starts) + ".log";
    std::string script = RepoDir() + "/" + options_.script;
    std::string port = std::to_string(port_);

    pid_t pid = fork();
    if (pid < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        setsid();  // its own group: a Ctrl-C meant for the test runner is not delivered to it twice
        if (!options_.outliveParent) prctl(PR_SET_PDEATHSIG, SIGKILL);
        FILE* log = std::fopen(logPath_.c_str(), "w");
        // _exit skips the exit handlers and the stdio buffers that the child inherited from the
        // test process.
        if (!log) _exit(126);
        dup2(fileno(log), STDOUT_FILENO);
        dup2(fileno(log), STDERR_FILENO);
        setenv("HOST", "127.0.0.1", 1);
        setenv("PORT", port.c_str(), 1);
        setenv("DB_PATH", ":memory:", 1);
        setenv("MATCH_START_WAIT", "0", 1);
        if (options_.pingInterval.count() > 0)
            setenv("PING_INTERVAL_MS", std::to_string(options_.pingInterval.count()).c_str(), 1);
        if (options_.pingTimeout.count() > 0)
            setenv("PING_TIMEOUT_MS", std::to_string(options_.pingTimeout.count()).c_str(), 1);
        // Applied last and with overwriting on, so a caller's entry wins over the settings above.
        for (const auto& [name, value] : options_.env) setenv(name.c_str(), value.c_str(), 1);
        execlp("node", "node", script.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp fails; the parent then sees an exit before listening.
        _exit(127);
    }
    pid_ = pid;
    // Set again here because an earlier Release() clears it.
    owned_ = true;
    paused_ = false;

    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (int found = FindListeningPort(logPath_); found > 0) {
            port_ = found;
            return true;
        }
        int status = 0;
        // A crash at startup is reported at once instead of after 20 s. This call also reaps the
        // child, so pid_ is cleared and a later Stop cannot signal a reused id.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "the server exited before listening; see " + logPath_;
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    error_ = "the server did not print its listening line within 20 s; see " + logPath_;
    Stop();
    return false;
}

void TestServer::Stop() {
    if (pid_ <= 0) return;
    // A stopped process does not act on SIGTERM until it continues; without this the wait below
    // would run its full 3 s.
    if (paused_) Resume();
    kill(pid_, SIGTERM);
    if (!WaitGone(pid_, owned_, 3s)) {
        kill(pid_, SIGKILL);
        WaitGone(pid_, owned_, 3s);
    }
    pid_ = -1;
}

bool TestServer::Restart() {
    Stop();
    // The port was just released; a moment of TIME_WAIT or a slow exit is retried briefly.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Start()) return true;
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

void TestServer::Pause() {
    if (pid_ > 0 && !paused_ && kill(pid_, SIGSTOP) == 0) paused_ = true;
}

void TestServer::Resume() {
    if (pid_ > 0 && paused_ && kill(pid_, SIGCONT) == 0) paused_ = false;
}

// With owned_ off the destructor returns early, leaving both process and log. port_ and logPath_
// keep their values.
void TestServer::Release() {
    owned_ = false;
    pid_ = -1;
}

std::string FixtureServerUrl() {
    const char* statePath = std::getenv("DISCSOCCER_SERVER_STATE");
    if (!statePath) return {};
    std::ifstream state(statePath);
    std::string url;
    std::getline(state, url);
    return url;
}

}  // namespace testsupport
