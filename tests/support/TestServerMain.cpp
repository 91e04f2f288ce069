// The CTest fixture's server: `start STATE` launches the game server, waits until it listens and writes
// its URL, process id and log path to STATE; `stop STATE` ends that process and keeps its log as STATE.log.
// Tests read STATE through DISCSOCCER_SERVER_STATE (testsupport::FixtureServerUrl).

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "support/TestServer.h"

namespace {

// The process recorded in a state file, if it is still a running game server (the id may have been reused).
pid_t RecordedServer(const char* statePath, std::string& url) {
    std::ifstream state(statePath);
    pid_t pid = 0;
    if (!std::getline(state, url) || !(state >> pid) || pid <= 1) return 0;
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    std::string command((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    return command.find("server/src/index.js") != std::string::npos ? pid : 0;
}

void EndServer(pid_t pid) {
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    for (int i = 0; i < 300 && kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (kill(pid, 0) == 0) kill(pid, SIGKILL);
}

int StartServer(const char* statePath) {
    // A setup run again (ctest --repeat) replaces the previous server instead of leaking it.
    std::string oldUrl;
    if (pid_t old = RecordedServer(statePath, oldUrl)) EndServer(old);
    testsupport::TestServerOptions options;
    options.outliveParent = true;
    testsupport::TestServer server(options);
    if (!server.Start()) {
        std::cerr << "cannot start the game server: " << server.Error() << "\n";
        return 1;
    }
    std::ofstream state(statePath, std::ios::trunc);
    state << server.Url() << "\n" << server.Pid() << "\n" << server.LogPath() << "\n";
    state.close();
    if (!state) {
        std::cerr << "cannot write " << statePath << "\n";
        return 1;
    }
    std::cout << "game server " << server.Url() << " pid " << server.Pid() << " log " << server.LogPath()
              << "\n";
    server.Release();
    return 0;
}

int StopServer(const char* statePath) {
    std::string url;
    pid_t pid = RecordedServer(statePath, url);
    if (pid == 0) {
        std::cerr << "no running fixture server recorded in " << statePath << "\n";
        return 0;
    }
    EndServer(pid);
    // The log is kept beside the state file (STATE.log, the last run's) and its temporary folder goes.
    std::ifstream state(statePath);
    std::string line, logPath;
    for (int i = 0; i < 3 && std::getline(state, line); ++i) logPath = line;
    state.close();
    if (logPath.rfind("/tmp/discsoccer-server-", 0) == 0) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::copy_file(logPath, std::string(statePath) + ".log", fs::copy_options::overwrite_existing,
                      ignored);
        fs::remove_all(fs::path(logPath).parent_path(), ignored);
    }
    std::remove(statePath);
    std::cout << "stopped game server " << url << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "start") == 0) return StartServer(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "stop") == 0) return StopServer(argv[2]);
    std::cerr << "usage: " << argv[0] << " start|stop STATE_FILE\n";
    return 2;
}
