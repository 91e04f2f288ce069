#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// How long and how many requests wait for a connection (see OutboundQueue).
struct OutboundLimits {
    using Clock = std::chrono::steady_clock;
    std::size_t maxWaiting = 64;                               // requests kept while disconnected
    Clock::duration maxAge = std::chrono::seconds(30);         // the oldest request sent after a reconnect
    Clock::time_point (*now)() = [] { return Clock::now(); };  // tests give their own clock
};

// Frames from the main thread to the I/O thread, which takes them one at a time as the socket can
// write them, so frames wait here and nowhere else.
//
// Requests keep their order. A report (a per-frame state report) is different: it replaces the report
// that has not gone out yet, keeping its place after the requests made before it, and none is kept
// while the connection is down. Requests made while disconnected wait for the next connection, but at
// most `maxWaiting` of them (the oldest go first) and at most `maxAge` (older ones are dropped when the
// connection comes back); each drop is told in one log line. While connected, requests are not
// trimmed: the socket drains them, and a connection that stops draining is soon found dead by the
// heartbeat, after which the bounds apply.
//
// Buffers are recycled between the two sides, so a warmed-up queue allocates nothing.
class OutboundQueue {
  public:
    using Clock = OutboundLimits::Clock;
    enum class Kind { Request, Report };

    explicit OutboundQueue(OutboundLimits limits = {}) : limits_(limits) {}

    // Main thread. True when the I/O thread is waiting for frames and must be woken.
    bool Push(std::string_view frame, Kind kind = Kind::Request);

    // I/O thread: moves the next frame into `frame`, whose old buffer is kept for reuse. False when
    // nothing waits; the next Push then asks for a wake-up.
    bool Pop(std::string& frame);

    // I/O thread: the session joined (true) or was lost (false). A loss drops the unsent report and
    // trims the requests to `maxWaiting`; a join drops requests older than `maxAge`.
    void SetConnected(bool connected);

    // Frames waiting, the report included (for tests and diagnostics).
    std::size_t size() const;

  private:
    struct Waiting {
        std::string frame;
        Clock::time_point queuedAt;
    };
    std::size_t WaitingRequests() const { return requests_.size() - head_; }
    void DropOldest(std::size_t count);
    void Recycle(std::string&& buffer);
    void Compact();

    OutboundLimits limits_;
    mutable std::mutex mutex_;
    std::vector<Waiting> requests_;  // [head_, size) wait; [0, head_) are spent slots
    std::size_t head_ = 0;
    std::string report_;
    bool hasReport_ = false;
    std::size_t reportAfter_ = 0;  // index in requests_ before which the report goes out
    std::vector<std::string> spare_;
    bool connected_ = false;
    bool ioWaiting_ = true;    // the I/O thread found nothing and waits to be woken
    bool dropLogged_ = false;  // one log line per outage for requests over the count
};

}  // namespace net
