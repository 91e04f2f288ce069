#include "FaultProxy.h"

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

FaultProxy::FaultProxy(int targetPort) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> args = {"node",
                                     testsupport::TestServer::RepoDir() + "/tests/support/fault-proxy.js",
                                     std::to_string(targetPort)};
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
    std::string line = ReadLine(10000);
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) == 0) port_ = std::stoi(line.substr(prefix.size()));
}

FaultProxy::~FaultProxy() {
    if (toChild_ >= 0) close(toChild_);  // its input ends: the proxy exits
    if (pid_ > 0) {
        for (int i = 0; i < 30 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) usleep(100000);
        if (kill(pid_, 0) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (fromChild_ >= 0) close(fromChild_);
}

std::string FaultProxy::Url() const {
    return "ws://127.0.0.1:" + std::to_string(port_);
}

std::string FaultProxy::Command(const std::string& command) {
    std::string line = command + "\n";
    if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return "error the proxy is gone";
    return ReadLine(5000);
}

std::string FaultProxy::ReadLine(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return "error no answer";
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        ssize_t n = read(fromChild_, buf, sizeof buf);
        if (n <= 0) return "error the proxy ended";
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace e2e
