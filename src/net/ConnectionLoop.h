#pragma once

#include <memory>
#include <string>

#include "net/InboundQueue.h"
#include "net/OutboundQueue.h"
#include "net/ServerAddress.h"
#include "net/SocketIoOptions.h"

namespace net {

// The I/O side of a Socket.IO client: one thread, one strand, the Engine.IO/Socket.IO session, heartbeat,
// reconnection and the write queue. It reads frames to send from `outbound` and reports events and
// connection changes into `inbound`; it never calls game code. Public calls come from the main thread and
// are posted to the strand.
class ConnectionLoop {
  public:
    ConnectionLoop(const SocketIoOptions& options, ServerAddress address, InboundQueue& inbound,
                   OutboundQueue& outbound);
    // Closes the session (flushing what is queued, sending 41, bounded by closeTimeout) and joins the thread.
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    void Start();                         // connect, unless connected or connecting already
    void Close();                         // "io client disconnect": no reconnection until Start()
    void Reconnect();                     // a connected session is dropped as by a transport error
    void OutboundReady();                 // frames wait in the outbound queue
    void SetPreamble(std::string frame);  // sent first after every connect answer; empty for none

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
