#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/EventWriter.h"
#include "net/InboundQueue.h"
#include "net/OutboundQueue.h"
#include "net/Socket.h"
#include "net/SocketIoOptions.h"

namespace net {

class ConnectionLoop;

// The real Socket.IO v5 client over Engine.IO v4 WebSocket (ws:// and wss://). It connects by itself and
// reconnects with the JavaScript client's backoff; events reach their handlers only from Poll(), on the
// main thread, which also runs the connection (see ConnectionLoop). Emits made while disconnected are kept
// (within the outbound queue's bounds) and sent, in order, right after the next connect answer (after the
// connect preamble); reports sent with EmitLatest are not. Log lines name events and sizes, never payloads.
class SocketIoClient final : public Socket {
  public:
    explicit SocketIoClient(SocketIoOptions options);
    // Flushes what is queued and says goodbye (41); bounded by closeTimeout.
    ~SocketIoClient() override;
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    void On(const std::string& event, Handler handler) override;
    void Off(const std::string& event) override;
    void Emit(const std::string& event, const Json& payload) override;
    void Emit(const std::string& event) override;
    void EmitLatest(const std::string& event, const Json& payload) override;
    const std::string& Id() const override { return id_; }
    bool IsConnected() const override { return connected_; }
    void SetConnectPreamble(const std::string& event, const Json& payload) override;
    void ClearConnectPreamble() override;
    void Poll() override;

    // Connects when autoConnect is off, or again after Close().
    void Start();
    // Ends the session ("io client disconnect"); no reconnection until Start(). Events not yet delivered
    // are dropped. Safe to call from a handler.
    void Close();
    // Runs the connection until Poll() has something to deliver or `limit` has passed: for a program that
    // has nothing to do but wait for the server (the network benchmark). The game polls every frame.
    void Wait(std::chrono::milliseconds limit);

    void SetConnectionListener(ConnectionListener listener) override {
        connectionListener_ = std::move(listener);
    }
    void Reconnect() override;

  private:
    void EmitFrame(const std::string& event, const Json* payload, OutboundQueue::Kind kind);
    void Deliver(const InboundItem& item);
    void NotifyConnection(ConnectionEvent::Kind kind, const InboundItem& item);

    InboundQueue inbound_;
    OutboundQueue outbound_;
    EventWriter writer_;
    static constexpr std::size_t kKeptScratchCapacity = 16 * 1024;
    std::string scratch_;  // the frame being built by Emit
    std::unordered_map<std::string, std::shared_ptr<Handler>> handlers_;
    ConnectionListener connectionListener_;
    std::vector<InboundItem> batch_;
    std::size_t batchCount_ = 0;
    std::string id_;
    bool connected_ = false;
    bool closed_ = false;
    bool polling_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // lets Poll notice a handler destroying us
    std::unique_ptr<ConnectionLoop> loop_;                        // last: destroyed (and joined) first
};

}  // namespace net
