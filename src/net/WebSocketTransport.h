#pragma once

// One WebSocket connection (ws:// or wss://) for the connection loop, behind a small interface so that
// Boost.Beast stays inside WebSocketTransport.cpp. Every call and callback happens on the connection's I/O
// context, run by one thread at a time (see ConnectionLoop.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/any_io_executor.hpp>

#include "net/ServerAddress.h"

namespace net {

enum class TransportFailure {
    Connect,   // resolve, TCP connect, TLS or the WebSocket upgrade failed
    BadFrame,  // the peer broke the WebSocket framing (for example HTTP text after the upgrade)
    Closed,    // the peer closed the connection
    TooBig,    // an inbound message was larger than the read limit
    Error,     // any other I/O error
};

// Callbacks of a transport; `id` tells a current transport from an abandoned one.
class TransportListener {
  public:
    virtual void OnTransportOpen(std::uint64_t id) = 0;
    // `frame` is valid only during the call.
    virtual void OnTransportFrame(std::uint64_t id, std::string_view frame, bool binary) = 0;
    virtual void OnTransportWritten(std::uint64_t id) = 0;  // a flush has finished
    virtual void OnTransportFailed(std::uint64_t id, TransportFailure failure, const std::string& detail) = 0;
    // The close handshake that Close() began has finished (or failed).
    virtual void OnTransportClosed(std::uint64_t id) = 0;

  protected:
    ~TransportListener() = default;
};

class Transport {
  public:
    virtual ~Transport() = default;
    // Resolve, connect, TLS (verifying the chain and the host name, with SNI), WebSocket upgrade, then
    // read frames until failure.
    virtual void Open() = 0;
    // Adds a text message to what the next Flush writes (copied); not while a flush runs.
    virtual void Add(std::string_view frame) = 0;
    // Bytes added since the last flush.
    virtual std::size_t Pending() const = 0;
    // Writes everything added, with as few system calls as the socket allows; OnTransportWritten follows
    // once the socket has taken all of it. One flush at a time.
    virtual void Flush() = 0;
    // Starts the WebSocket close handshake; must not overlap a flush.
    virtual void Close() = 0;
    // Drops the connection at once; no callback follows.
    virtual void Abort() = 0;
};

struct TransportSettings {
    ServerAddress address;
    std::string extraCaFile;            // PEM file trusted besides the system store; may be empty
    std::size_t readLimit = 16u << 20;  // bytes of one inbound message
};

std::shared_ptr<Transport> MakeWebSocketTransport(boost::asio::any_io_executor executor,
                                                  TransportListener& listener, std::uint64_t id,
                                                  const TransportSettings& settings);

}  // namespace net
