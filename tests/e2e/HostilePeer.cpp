#include "HostilePeer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "support/TestServer.h"

extern char** environ;

namespace e2e {

HostilePeer::HostilePeer(const std::string& serverUrl, const std::string& username) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> args = {
        "node", testsupport::TestServer::RepoDir() + "/tests/support/hostile-peer.js", serverUrl, username};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    signal(SIGPIPE, SIG_IGN);
}

HostilePeer::~HostilePeer() {
    if (toChild_ >= 0) close(toChild_);
    if (pid_ > 0) {
        for (int i = 0; i < 30 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) usleep(100000);
        if (kill(pid_, 0) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (fromChild_ >= 0) close(fromChild_);
}

HostilePeer::Json HostilePeer::Command(const std::string& command, int timeoutMs) {
    auto fail = [](const std::string& why) { return Json{{"ok", false}, {"error", why}}; };
    std::string line = command + "\n";
    if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return fail("the peer is gone");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            Json j = Json::parse(answer, nullptr, false);
            return j.is_discarded() ? fail("not JSON: " + answer) : j;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return fail("no answer to " + command);
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[65536];
        ssize_t n = read(fromChild_, buf, sizeof buf);
        if (n <= 0) return fail("the peer ended");
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace e2e
