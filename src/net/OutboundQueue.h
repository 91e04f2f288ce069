#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "net/FrameFifo.h"

namespace net {

// How long and how many requests wait for a connection (see OutboundQueue).
struct OutboundLimits {
    using Clock = std::chrono::steady_clock;
    std::size_t maxWaiting = 64;                               // requests kept while disconnected
    Clock::duration maxAge = std::chrono::seconds(30);         // the oldest request sent after a reconnect
    Clock::time_point (*now)() = [] { return Clock::now(); };  // tests give their own clock
};

// Frames from the game to the connection, which takes them one at a time as the socket can write them,
// so frames wait here and nowhere else. Locked: the two sides may run on different threads.
//
// Requests keep their order. A report (a per-frame state report) is different: it replaces the report
// that has not gone out yet, keeping its place after the requests made before it, and none is kept
// while the connection is down. Requests made while disconnected wait for the next connection, but at
// most `maxWaiting` of them (the oldest go first) and at most `maxAge` (older ones are dropped when the
// connection comes back); each drop is told in one log line. While connected, requests are not
// trimmed: the socket drains them, and a connection that stops draining is soon found dead by the
// heartbeat, after which the bounds apply.
//
// Requests are packed into blocks (FrameFifo) and the report keeps its buffer, so a warmed-up queue
// allocates nothing, and a burst costs little more than its bytes.
class OutboundQueue {
  public:
    using Clock = OutboundLimits::Clock;
    enum class Kind { Request, Report };

    explicit OutboundQueue(OutboundLimits limits = {}) : limits_(limits) {}

    // Game side. True when the writer has found the queue empty and must be started.
    bool Push(std::string_view frame, Kind kind = Kind::Request);

    // Writer side: hands the next frame to `take(std::string_view)`, under the queue's lock and valid only
    // during the call, so the writer frames it straight from here. False when nothing waits; the next Push
    // then asks for a wake-up.
    template <class Take>
    bool Pop(Take&& take) {
        std::lock_guard lock(mutex_);
        if (hasReport_ && reportAfter_ <= taken_) {
            hasReport_ = false;
            take(std::string_view(report_));  // report_ keeps its buffer for the next report
            return true;
        }
        if (!requests_.empty()) {
            take(requests_.Front());
            requests_.Pop();
            ++taken_;
            return true;
        }
        ioWaiting_ = true;
        return false;
    }

    // Writer side: the session joined (true) or was lost (false). A loss drops the unsent report and
    // trims the requests to `maxWaiting`; a join drops requests older than `maxAge`.
    void SetConnected(bool connected);

    // Frames waiting, the report included (for tests and diagnostics).
    std::size_t size() const;
    // Bytes of the frames waiting, the report included.
    std::size_t bytes() const;

  private:
    void DropOldest(std::size_t count);

    OutboundLimits limits_;
    mutable std::mutex mutex_;
    FrameFifo requests_;
    std::size_t taken_ = 0;  // requests popped or dropped so far
    std::string report_;
    bool hasReport_ = false;
    std::size_t reportAfter_ = 0;  // the report goes out once this many requests have been taken
    bool connected_ = false;
    bool ioWaiting_ = true;    // the writer found nothing and waits to be started
    bool dropLogged_ = false;  // one log line per outage for requests over the count
};

}  // namespace net
