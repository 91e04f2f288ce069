#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct TestServerOptions {
    std::chrono::milliseconds pingInterval{0};  // 0: the server's default
    std::chrono::milliseconds pingTimeout{0};
    // The Node.js program to run, relative to the repository root.
    std::string script = "server/src/index.js";
    // Off: the server is killed when the test process dies, even by a crash. On for the CTest fixture.
    bool outliveParent = false;
    // More environment settings for the server, e.g. {"MAX_PAYLOAD_BYTES", "2048"}.
    std::vector<std::pair<std::string, std::string>> env;
};

// The real game server (node server/src/index.js, or another script that prints the same listening line)
// on 127.0.0.1 with a fresh in-memory database and
// MATCH_START_WAIT=0, for tests that need to stop, restart or freeze it. Its output goes to a log file.
class TestServer {
  public:
    explicit TestServer(TestServerOptions options = {});
    ~TestServer();  // stops the server unless Release() was called
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Starts the server and waits for its "listening on" line: on a free port the first time, on the same
    // port afterwards. False (with the reason in Error()) when it does not come up within 20 s.
    bool Start();
    // SIGTERM, then SIGKILL if it has not exited after 3 s. A paused server is resumed first.
    void Stop();
    bool Restart();
    void Pause();   // SIGSTOP: the process stays, the connections go silent
    void Resume();  // SIGCONT
    // Forget the process without stopping it (it keeps running after this object is gone).
    void Release();

    bool IsRunning() const { return pid_ > 0; }
    int Port() const { return port_; }
    std::string Url() const;  // ws://127.0.0.1:PORT
    pid_t Pid() const { return pid_; }
    const std::string& LogPath() const { return logPath_; }
    const std::string& Error() const { return error_; }

    // The repository root, compiled in from the build.
    static std::string RepoDir();

  private:
    TestServerOptions options_;
    std::string logDir_;
    std::string logPath_;
    std::string error_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool paused_ = false;
    bool owned_ = true;  // started here, so waitpid applies
};

// The URL of the server started by the CTest fixture (see discsoccer_add_server_test), read from the
// state file named by DISCSOCCER_SERVER_STATE; "" when there is none.
std::string FixtureServerUrl();

}  // namespace testsupport
