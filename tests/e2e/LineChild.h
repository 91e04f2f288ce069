#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A child process driven by lines: commands go to its standard input one per line, answers come back
// one per line on its standard output. Ending its input asks it to exit. Used for the game client's
// control interface and for the Node.js helpers of the tests (the fault proxy, the hostile peer).
class LineChild {
  public:
    // Starts `argv` (looked up on PATH) with `env` ("NAME=value" entries, the whole environment) and
    // standard error into `stderrPath` ("" keeps this process's).
    LineChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const std::string& stderrPath = "");
    ~LineChild();  // ends its input, waits up to 3 s for it to exit, then kills it
    LineChild(const LineChild&) = delete;
    LineChild& operator=(const LineChild&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // False when its input is closed or the process is gone.
    bool WriteLine(const std::string& line);
    // The next line of its output without the newline; nullopt with the reason in `why` ("no answer",
    // "ended") when none came within `timeout`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout, std::string* why = nullptr);
    void CloseInput();
    // Waits up to `timeout` for it to exit: its exit status (128 + signal when killed by one), or -1
    // when it was still running and has been killed.
    int Wait(std::chrono::milliseconds timeout);

    // This process's environment with `overrides` ("NAME=value") over it.
    static std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides);

  private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

}  // namespace e2e
