#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "LineChild.h"

namespace e2e {

// A hostile member of a match (tests/support/hostile-peer.js, the official JavaScript Socket.IO client)
// in its own process, signed up as `username` on the server at `serverUrl`.
class HostilePeer {
  public:
    using Json = nlohmann::ordered_json;

    HostilePeer(const std::string& serverUrl, const std::string& username);
    // Destroying it ends its input: it closes its connection and exits.
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    bool running() const { return child_.running(); }
    // Sends one command ("join", "started", "attack", "report", "ended", "league") and returns its JSON
    // answer, or {"ok": false, "error": ...} when none came within `timeoutMs`.
    Json Command(const std::string& command, int timeoutMs = 20000);

  private:
    LineChild child_;
};

}  // namespace e2e
