/*
 * Drives the Node peer one command line at a time and turns a failed write, read or parse into an
 * object with "ok" false, so callers check one field.
 */
#include "HostilePeer.h"

#include "support/TestServer.h"

namespace e2e {

HostilePeer::HostilePeer(const std::string& serverUrl, const std::string& username)
    : child_({"node", testsupport::TestServer::RepoDir() + "/tests/support/hostile-peer.js", serverUrl,
              username},
             LineChild::EnvironmentWith({})) {}

HostilePeer::Json HostilePeer::Command(const std::string& command, int timeoutMs) {
    auto fail = [](const std::string& why) { return Json{{"ok", false}, {"error", why}}; };
    if (!child_.WriteLine(command)) return fail("the peer is gone");
    std::string why;
    auto answer = child_.ReadLine(std::chrono::milliseconds(timeoutMs), &why);
    if (!answer) return fail(why == "ended" ? "the peer ended" : "no answer to " + command);
    // With exceptions off, malformed text parses to a discarded value, reported below with the raw
    // line.
    Json j = Json::parse(*answer, nullptr, false);
    return j.is_discarded() ? fail("not JSON: " + *answer) : j;
}

}  // namespace e2e
