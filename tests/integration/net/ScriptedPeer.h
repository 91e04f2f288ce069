#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nettest {

using namespace std::chrono_literals;

// A WebSocket server on 127.0.0.1 that a test scripts frame by frame, playing a Socket.IO server that can
// misbehave: garbage frames, silence, 41, refusals, raw bytes after the upgrade. Driven from the test's
// thread; every wait is bounded. Optionally serves TLS with a given certificate.
class ScriptedPeer {
  public:
    struct Tls {
        std::string certFile;  // PEM
        std::string keyFile;   // PEM
    };
    explicit ScriptedPeer(std::optional<Tls> tls = std::nullopt);
    ~ScriptedPeer();

    int Port() const;
    std::string Url(std::string_view host = "127.0.0.1") const;  // ws:// or wss://host:port

    // Waits for the next client and completes the (TLS and) WebSocket upgrade.
    bool Accept(std::chrono::milliseconds timeout = 5s);
    const std::string& Target() const;      // request target of the last upgrade
    const std::string& ServerName() const;  // SNI of the last TLS handshake

    // Open packet with these timings, expect "40", answer 40{"sid":...}.
    bool Join(std::string_view sid, int pingIntervalMs = 25000, int pingTimeoutMs = 20000,
              long maxPayload = 1000000);
    void SendOpen(int pingIntervalMs = 25000, int pingTimeoutMs = 20000, long maxPayload = 1000000);

    void Send(std::string_view text);
    void SendBinary(std::string_view bytes);
    // Bytes straight into the TCP stream after the upgrade, outside WebSocket framing.
    void WriteRaw(std::string_view bytes);
    // The next text frame from the client; nullopt on timeout or when the connection ends.
    std::optional<std::string> Receive(std::chrono::milliseconds timeout = 2s);
    // True once the client has closed the connection (a close frame or the end of the stream).
    bool WaitClosed(std::chrono::milliseconds timeout = 2s);
    // Closes the TCP connection at once.
    void Drop();
    // Stops accepting: later connection attempts are refused.
    void StopListening();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nettest
