#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/EventWriter.h"
#include "net/Socket.h"

namespace testsupport {

// A Socket for unit tests: records every emit as its exact wire text (42["signin",{...}]), lets the test
// play the server by injecting events, and delivers them on Poll() like the real client: in order, an
// event with no handler dropped, a throwing handler caught.
class FakeSocket final : public net::Socket {
  public:
    void On(const std::string& event, Handler handler) override;
    void Off(const std::string& event) override;
    void Emit(const std::string& event, const net::Json& payload) override;
    void Emit(const std::string& event) override;
    // Recorded like Emit; the event's name is also kept in LatestEvents().
    void EmitLatest(const std::string& event, const net::Json& payload) override;
    const std::string& Id() const override { return id_; }
    bool IsConnected() const override { return connected_; }
    void SetConnectPreamble(const std::string& event, const net::Json& payload) override;
    void ClearConnectPreamble() override { preamble_.clear(); }
    void SetConnectionListener(ConnectionListener listener) override { listener_ = std::move(listener); }
    void Reconnect() override { ++reconnects_; }
    // How many times Reconnect() was asked for.
    int Reconnects() const { return reconnects_; }
    void Poll() override;

    // Every emit so far, oldest first, as wire text. Reserved names are refused, as by the real client.
    const std::vector<std::string>& Emits() const { return emits_; }
    // Names of the events sent with EmitLatest, in call order.
    const std::vector<std::string>& LatestEvents() const { return latestEvents_; }
    // The wire text of the last emit, or "" when there was none.
    std::string LastEmit() const { return emits_.empty() ? std::string() : emits_.back(); }
    void ClearEmits() {
        emits_.clear();
        latestEvents_.clear();
    }
    // The preamble as wire text, "" when none is set.
    const std::string& Preamble() const { return preamble_; }

    // Queue a server event for the next Poll().
    void Inject(const std::string& event, const net::Json& payload);
    void Inject(const std::string& event);  // without payload: the handler gets null
    // The payload given as JSON text, read as the real client reads a frame: a text nested too deep is
    // refused (counted in Refused(), nothing delivered), lone surrogates read as U+FFFD. False if it is
    // not JSON.
    bool InjectRaw(const std::string& event, std::string_view payloadJson);
    int Refused() const { return refused_; }

    void SetId(std::string id) { id_ = std::move(id); }
    void SetConnected(bool connected) { connected_ = connected; }
    // Queue a connection change for the next Poll(), in order with injected events, as the real client
    // reports them: the id and the connected flag change when it is delivered.
    void InjectDisconnect(const std::string& reason = "transport close", bool willRetry = true);
    void InjectConnect(const std::string& newId);

    bool HasHandler(const std::string& event) const { return handlers_.count(event) != 0; }
    // Names passed to On(), in call order (a name registered twice appears twice).
    const std::vector<std::string>& Registrations() const { return registrations_; }
    // Events handed to a handler that threw.
    int HandlerFailures() const { return handlerFailures_; }

  private:
    struct Injected {
        std::string event;
        net::Json payload;
        enum class Kind { Event, Connected, Disconnected } kind = Kind::Event;
        bool willRetry = false;
    };

    std::unordered_map<std::string, std::shared_ptr<Handler>> handlers_;
    std::vector<std::string> registrations_;
    std::vector<std::string> emits_;
    std::vector<std::string> latestEvents_;
    std::vector<Injected> injected_;
    std::string preamble_;
    ConnectionListener listener_;
    std::string id_;
    bool connected_ = false;
    int handlerFailures_ = 0;
    int refused_ = 0;
    int reconnects_ = 0;
    net::EventWriter writer_;
};

}  // namespace testsupport
