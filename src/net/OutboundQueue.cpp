/*
 * Holds outgoing frames under one mutex: requests in a FIFO, plus a single slot for the newest
 * report. The running count `taken_` ties the two together, since it tells when the report's turn
 * has come. Losing the connection trims the requests by number, and regaining it trims them by
 * age.
 */
#include "net/OutboundQueue.h"

#include <spdlog/spdlog.h>

namespace net {

bool OutboundQueue::Push(std::string_view frame, Kind kind) {
    std::lock_guard lock(mutex_);
    if (kind == Kind::Report) {
        if (!connected_) return false;  // a report is about now: never kept for a later connection
        report_.assign(frame);
        hasReport_ = true;
        // With 10 requests taken and 3 waiting, the report is due once `taken_` reaches 13. A
        // newer report recomputes this, so it moves behind requests pushed in between.
        reportAfter_ = taken_ + requests_.size();
    } else {
        if (!connected_ && requests_.size() >= limits_.maxWaiting) {
            if (!dropLogged_) {
                spdlog::warn(
                    "net: {} requests already wait for the connection; the oldest are dropped from now on",
                    limits_.maxWaiting);
                dropLogged_ = true;
            }
            DropOldest(1);
        }
        requests_.Push(frame, limits_.now());
    }
    // Reading and clearing the flag together gives one wake-up per empty Pop, so a burst of pushes
    // starts the writer once.
    bool wake = ioWaiting_;
    ioWaiting_ = false;
    return wake;
}

void OutboundQueue::SetConnected(bool connected) {
    std::lock_guard lock(mutex_);
    connected_ = connected;
    if (!connected) {
        hasReport_ = false;
        if (requests_.size() > limits_.maxWaiting) {
            std::size_t over = requests_.size() - limits_.maxWaiting;
            spdlog::warn("net: connection lost with {} requests unsent; the oldest {} are dropped",
                         requests_.size(), over);
            DropOldest(over);
            dropLogged_ = true;
        }
        return;
    }
    dropLogged_ = false;
    Clock::time_point oldest = limits_.now() - limits_.maxAge;
    std::size_t stale = 0;
    // Requests sit in push order, so the first one young enough ends the search.
    while (!requests_.empty() && requests_.FrontQueuedAt() < oldest) {
        DropOldest(1);
        ++stale;
    }
    if (stale > 0) {
        spdlog::warn("net: {} requests waited longer than {} s for the connection and are dropped", stale,
                     std::chrono::duration_cast<std::chrono::seconds>(limits_.maxAge).count());
    }
}

std::size_t OutboundQueue::size() const {
    std::lock_guard lock(mutex_);
    return requests_.size() + (hasReport_ ? 1 : 0);
}

std::size_t OutboundQueue::bytes() const {
    std::lock_guard lock(mutex_);
    return requests_.bytes() + (hasReport_ ? report_.size() : 0);
}

void OutboundQueue::DropOldest(std::size_t count) {
    for (std::size_t i = 0; i < count && !requests_.empty(); ++i) {
        requests_.Pop();
        // Drops count as taken too; otherwise a waiting report would never reach its
        // `reportAfter_`.
        ++taken_;
    }
}

}  // namespace net
