/*
 * Runs the Node proxy as a child process and talks to it in lines: the constructor waits for the
 * announced port, then Command pairs each line written with the next one read.
 */
#include "FaultProxy.h"

#include "support/TestServer.h"

namespace e2e {

FaultProxy::FaultProxy(int targetPort)
    : child_({"node", testsupport::TestServer::RepoDir() + "/tests/support/fault-proxy.js",
              std::to_string(targetPort)},
             LineChild::EnvironmentWith({})) {
    std::string line = child_.ReadLine(std::chrono::seconds(10)).value_or("");
    const std::string prefix = "listening on ";
    // "listening on 4567" gives 4567; after a timeout or another first line port_ stays 0 and
    // running() is false.
    if (line.rfind(prefix, 0) == 0) port_ = std::stoi(line.substr(prefix.size()));
}

std::string FaultProxy::Url() const {
    return "ws://127.0.0.1:" + std::to_string(port_);
}

std::string FaultProxy::Command(const std::string& command) {
    if (!child_.WriteLine(command)) return "error the proxy is gone";
    std::string why;
    auto line = child_.ReadLine(std::chrono::seconds(5), &why);
    if (line) return *line;
    return why == "ended" ? "error the proxy ended" : "error no answer";
}

}  // namespace e2e
