#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "LineChild.h"

namespace e2e {

// The whole contents of a file; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// What a process has used so far: CPU seconds (user + system) and peak resident memory in MB (VmHWM);
// -1 each when it cannot be read.
struct ProcessCost {
    double cpuSeconds = -1, peakRssMb = -1;
};
ProcessCost CostOf(pid_t pid);

// A fresh, empty folder for the running test under the build tree's e2e-output, named after `name`.
std::string TempDir(const std::string& name);

// The real client program (`discsoccer --headless --control`) in its own process, driven through the
// control interface: one JSON command per line in, one JSON answer per line out. Its log goes to a file.
class ClientProcess {
  public:
    using Json = nlohmann::ordered_json;

    // `dataDir` holds its preferences and credential; `extraArgs` go on the command line.
    ClientProcess(const std::string& serverUrl, const std::string& dataDir,
                  std::vector<std::string> extraArgs = {});
    // Any program that answers the control interface on its standard output (scripts/run.sh with
    // --control, say): `argv` with the program first, `env` added to this process's environment, its
    // standard error to `logPath`.
    ClientProcess(std::vector<std::string> argv, std::vector<std::pair<std::string, std::string>> env,
                  std::string logPath);
    ~ClientProcess();  // sends "quit", then stops the process

    // Sends "quit", closes its input and waits up to `timeout` for it to end; its exit status, or -1
    // when it was still running (it is then killed).
    int Quit(std::chrono::seconds timeout = std::chrono::seconds(10));
    pid_t pid() const { return running() ? child_->pid() : -1; }
    // What the process has cost so far: CPU seconds (user + system), peak resident memory in MB, and
    // the seconds since it started; all -1 when it is not running.
    struct Usage {
        double cpuSeconds = -1, peakRssMb = -1, wallSeconds = -1;
    };
    Usage CurrentUsage() const;
    // Prints CurrentUsage() as one line: "<what>: 0.4 s CPU over 39.4 s (1.0 %), peak 39.3 MB".
    void PrintUsage(const std::string& what) const;
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    bool running() const { return child_ && child_->running(); }
    // Sends one command and waits for its answer (an {"ok":false} answer with "error" on a time-out).
    Json Send(const Json& command, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Waits until `predicate(answer)` holds for the answer of `command`, re-asking every `step` of game time.
    bool WaitFor(const Json& command, const std::function<bool(const Json&)>& predicate, double maxSeconds,
                 double step = 0.1);
    bool WaitForScene(const std::string& scene, double maxSeconds);
    // Waits until the label at `path` reads `text`.
    bool WaitForText(const std::string& path, const std::string& text, double maxSeconds = 8);
    // Clicks once the element can be pressed, then lets the screen animate for `settle` seconds: pop-ups
    // wire their buttons only after their opening animation, as a person would wait for them.
    bool ClickWhenReady(const std::string& path, double seconds = 5, double settle = 0.8);
    bool Type(const std::string& path, const std::string& text);
    // Signs a new account up and in through the settings pop-up, and closes the pop-up. The daily reward
    // that waits for a new account is taken plainly, unless `leaveDaily` (its screen then stays open).
    bool SignUpAndIn(const std::string& username, const std::string& password, bool leaveDaily = false);
    // From a match's result screen back to the menu: an advert showing over it is skipped once it can
    // be, then the home button is pressed. True once the menu scene is back within `seconds`.
    bool LeaveResultScreen(double seconds = 20);
    // True when a "state" answer carries a signed-in user record.
    static bool SignedIn(const Json& state);
    // True when the element at `path` exists and is active in the hierarchy.
    bool Shown(const std::string& path);
    std::string Text(const std::string& path);
    // Saves what the window shows as a PNG at `path`; true when it was written.
    bool Screenshot(const std::string& path);
    std::string Log() const;

    static std::string ProgramPath();

  private:
    void Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env);

    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::string logPath_;
    std::unique_ptr<LineChild> child_;
};

// A client on the real clock (no fixed frame time, no lock-step), as players run it: `discsoccer
// --headless --control` for the server at `url` with `dataDir`, and `extra` arguments.
std::unique_ptr<ClientProcess> RealTimeClient(const std::string& url, const std::string& dataDir,
                                              std::vector<std::string> extra = {});

}  // namespace e2e
