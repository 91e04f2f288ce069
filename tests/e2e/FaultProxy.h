#pragma once

#include <string>

#include "LineChild.h"

namespace e2e {

// The fault-injecting TCP proxy (tests/support/fault-proxy.js) between clients and a server on
// `targetPort`: what it forwards can be dropped, frozen half-open, cut on the client side or delayed.
class FaultProxy {
  public:
    explicit FaultProxy(int targetPort);
    // Destroying it ends the proxy (its input closes) and every connection through it.
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    std::string Url() const;  // ws://127.0.0.1:PORT

    // Sends one command ("drop", "freeze", "cut-clients", "delay 300", "count"); its answer line, or
    // "error ..." when the proxy did not answer within 5 s.
    std::string Command(const std::string& command);

  private:
    LineChild child_;
    int port_ = 0;
};

}  // namespace e2e
