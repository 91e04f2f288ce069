/*
 * Runs a Node script as a child process and talks to it in lines: the first line read gives the
 * port that Url() needs, then Command() pairs one written line with one JSON line read back.
 */
#include "HostileServer.h"

#include "support/TestServer.h"

namespace e2e {

HostileServer::HostileServer()
    : child_({"node", testsupport::TestServer::RepoDir() + "/tests/support/hostile-server.js"},
             LineChild::EnvironmentWith({})) {
    std::string line = child_.ReadLine(std::chrono::seconds(10)).value_or("");
    const std::string prefix = "listening on ";
    // "listening on 4567" gives 4567; silence for ten seconds or another first line leaves 0, so
    // running() is false.
    if (line.rfind(prefix, 0) == 0) port_ = std::stoi(line.substr(prefix.size()));
}

std::string HostileServer::Url() const {
    return "ws://127.0.0.1:" + std::to_string(port_);
}

HostileServer::Json HostileServer::Command(const std::string& command, int timeoutMs) {
    auto fail = [](const std::string& why) { return Json{{"ok", false}, {"error", why}}; };
    if (!child_.WriteLine(command)) return fail("the server is gone");
    std::string why;
    auto answer = child_.ReadLine(std::chrono::milliseconds(timeoutMs), &why);
    if (!answer) return fail(why == "ended" ? "the server ended" : "no answer to " + command);
    // Without exceptions, malformed text yields a discarded value, reported below as a failure.
    Json j = Json::parse(*answer, nullptr, false);
    return j.is_discarded() ? fail("not JSON: " + *answer) : j;
}

}  // namespace e2e
