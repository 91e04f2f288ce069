#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "LineChild.h"

namespace e2e {

// A hostile or broken game server (tests/support/hostile-server.js, the official Socket.IO server) in its
// own process on a free loopback port: it signs the client in and sends crafted events on command.
class HostileServer {
  public:
    using Json = nlohmann::ordered_json;

    HostileServer();
    // Destroying it ends its input: it closes every connection and exits.
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    bool running() const { return port_ > 0; }
    std::string Url() const;  // ws://127.0.0.1:PORT

    // Sends one command ("case deep", "match", "stats") and returns its JSON answer, or
    // {"ok": false, "error": ...} when none came within `timeoutMs`.
    Json Command(const std::string& command, int timeoutMs = 30000);

  private:
    LineChild child_;
    int port_ = 0;
};

}  // namespace e2e
