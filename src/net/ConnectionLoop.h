#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "net/InboundQueue.h"
#include "net/OutboundQueue.h"
#include "net/ServerAddress.h"
#include "net/SocketIoOptions.h"

namespace net {

// The I/O side of a Socket.IO client: the Engine.IO/Socket.IO session, heartbeat, reconnection and the
// writes. It reads frames to send from `outbound` and reports events and connection changes into
// `inbound`; it never calls game code.
//
// It runs on the game's own thread: an emit is written at once when the socket is free, and every frame
// RunReady() reads what has come and fires the timers that are due, so a message costs no hand-over to
// another thread and no wake-up (on a phone that is battery, and each hop was a wake-up in the round
// trip). One thread at a time runs it, under a lock. When the game has not run it for 50 ms (a long
// load, a paused app) a standby thread does, at that pace, until the game is back: pings are answered and
// a dead connection is noticed whatever the game does. Every public call is made from the game's thread.
class ConnectionLoop {
  public:
    ConnectionLoop(const SocketIoOptions& options, ServerAddress address, InboundQueue& inbound,
                   OutboundQueue& outbound);
    // Closes the session (flushing what is queued, sending 41, bounded by closeTimeout).
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    void Start();      // connect, unless connected or connecting already
    void Close();      // "io client disconnect": no reconnection until Start()
    void Reconnect();  // a connected session is dropped as by a transport error
    // Frames wait in the outbound queue; `writerIdle` is what its Push returned.
    void OutboundReady(bool writerIdle);
    void SetPreamble(std::string frame);  // sent first after every connect answer; empty for none

    // Handles what the socket and the timers have ready, without waiting (once per frame).
    void RunReady();
    // Runs the connection until something waits in the inbound queue or `limit` has passed.
    void RunUntilInbound(std::chrono::milliseconds limit);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
