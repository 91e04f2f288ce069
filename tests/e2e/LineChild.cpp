/*
 * Runs a child process over two pipes and exchanges text lines with it. The constructor spawns it
 * and keeps the parent's pipe ends; WriteLine feeds one, while ReadLine collects bytes from the
 * other in a buffer that outlives the call. CloseInput gives the child end of file, and Wait reaps
 * it and clears the pid, which marks it as no longer running.
 */
#include "LineChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

LineChild::LineChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& stderrPath) {
    int in[2], out[2];
    if (argv.empty() || pipe(in) != 0 || pipe(out) != 0) return;
    // The spawn call takes mutable char pointers, so they point into these copies, which must stay
    // unchanged until it returns.
    std::vector<std::string> argStrings = argv, envStrings = env;
    std::vector<char*> args, envp;
    for (auto& a : argStrings) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // If the child kept its own copy of this write end, it would never see end of file after
    // CloseInput.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawnp(&pid_, argStrings[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends; while it held out[1], ReadLine could not see the output
    // end.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    signal(SIGPIPE, SIG_IGN);  // a child that is gone makes a write fail instead of ending the test
}

LineChild::~LineChild() {
    // Must precede the wait, since end of input is what asks the child to exit.
    CloseInput();
    if (pid_ > 0) Wait(std::chrono::seconds(3));
    if (fromChild_ >= 0) close(fromChild_);
}

bool LineChild::WriteLine(const std::string& line) {
    if (toChild_ < 0) return false;
    std::string text = line + "\n";
    return write(toChild_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> LineChild::ReadLine(std::chrono::milliseconds timeout, std::string* why) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered lines come first: if one read brings "a\nb\n", this call returns "a" and the
        // next returns "b" without polling.
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            if (why) *why = "no answer";
            return std::nullopt;
        }
        pollfd p{fromChild_, POLLIN, 0};
        // A timeout or an interrupted poll loops back to the deadline check above.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[65536];
        ssize_t n = read(fromChild_, buf, sizeof buf);
        if (n <= 0) {
            if (why) *why = "ended";
            return std::nullopt;
        }
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

void LineChild::CloseInput() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
}

int LineChild::Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once reaped, the pid may be reused by the system, so it must not be waited for or
            // killed again.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(50000);
    }
    // After SIGKILL the blocking waitpid collects the child, leaving no zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

std::vector<std::string> LineChild::EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> env = overrides;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Keeping the "=" in the name stops an override of PATHS from hiding PATH.
        std::string name = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const auto& x : overrides) overridden = overridden || x.compare(0, name.size(), name) == 0;
        if (!overridden) env.push_back(entry);
    }
    return env;
}

}  // namespace e2e
