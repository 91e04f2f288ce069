#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/SocketIoOptions.h"

namespace net {

// Keeps the insertion order of keys, so fields go on the wire in the order they were added.
using Json = nlohmann::ordered_json;

// One Socket.IO connection as the game sees it. Every call is made on the main thread.
class Socket {
  public:
    using Handler = std::function<void(const Json& payload)>;  // payload is null for an event without one
    virtual ~Socket() = default;
    virtual void On(const std::string& event, Handler handler) = 0;  // one handler per name; replaces
    virtual void Off(const std::string& event) = 0;
    virtual void Emit(const std::string& event, const Json& payload) = 0;
    virtual void Emit(const std::string& event) = 0;  // no payload: 42["name"]
    // Sends the newest of a stream of reports (the per-frame state report): an earlier one that has not
    // gone out yet is replaced by it, and none is kept while the connection is down.
    virtual void EmitLatest(const std::string& event, const Json& payload) = 0;
    virtual const std::string& Id() const = 0;  // "" until connected; new on reconnect
    virtual bool IsConnected() const = 0;
    // A message sent first on every later (re)connect, before any kept emit (the game re-signs-in with it).
    virtual void SetConnectPreamble(const std::string& event, const Json& payload) = 0;
    virtual void ClearConnectPreamble() = 0;
    // Called from Poll() for every change of the connection, in order with the events; one listener.
    using ConnectionListener = std::function<void(const ConnectionEvent& change)>;
    virtual void SetConnectionListener(ConnectionListener listener) = 0;
    // Drops the connection and connects again at once, as after a transport error: for a link that has
    // gone silent without the transport noticing (a half-open path). Nothing while not connected.
    virtual void Reconnect() = 0;
    // Delivers queued events to their handlers in arrival order; called once per frame by the game loop.
    virtual void Poll() = 0;
};

}  // namespace net
