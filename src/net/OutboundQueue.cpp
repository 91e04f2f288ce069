#include "net/OutboundQueue.h"

#include <spdlog/spdlog.h>

namespace net {

namespace {
// More spare buffers than this are freed: only a burst needs them, and they are never needed again.
constexpr std::size_t kMaxSpare = 256;
}  // namespace

bool OutboundQueue::Push(std::string_view frame, Kind kind) {
    std::lock_guard lock(mutex_);
    if (kind == Kind::Report) {
        if (!connected_) return false;  // a report is about now: never kept for a later connection
        report_.assign(frame);
        hasReport_ = true;
        reportAfter_ = requests_.size();
    } else {
        if (!connected_ && WaitingRequests() >= limits_.maxWaiting) {
            if (!dropLogged_) {
                spdlog::warn(
                    "net: {} requests already wait for the connection; the oldest are dropped from now on",
                    limits_.maxWaiting);
                dropLogged_ = true;
            }
            DropOldest(1);
        }
        Waiting next;
        if (!spare_.empty()) {
            next.frame = std::move(spare_.back());
            spare_.pop_back();
        }
        next.frame.assign(frame);
        next.queuedAt = limits_.now();
        requests_.push_back(std::move(next));
    }
    bool wake = ioWaiting_;
    ioWaiting_ = false;
    return wake;
}

bool OutboundQueue::Pop(std::string& frame) {
    std::lock_guard lock(mutex_);
    if (hasReport_ && reportAfter_ <= head_) {
        frame.swap(report_);  // report_ keeps the written buffer for the next report
        hasReport_ = false;
        return true;
    }
    if (head_ < requests_.size()) {
        frame.swap(requests_[head_].frame);
        Recycle(std::move(requests_[head_].frame));
        ++head_;
        Compact();
        return true;
    }
    ioWaiting_ = true;
    return false;
}

void OutboundQueue::SetConnected(bool connected) {
    std::lock_guard lock(mutex_);
    connected_ = connected;
    if (!connected) {
        hasReport_ = false;
        if (WaitingRequests() > limits_.maxWaiting) {
            std::size_t over = WaitingRequests() - limits_.maxWaiting;
            spdlog::warn("net: connection lost with {} requests unsent; the oldest {} are dropped",
                         WaitingRequests(), over);
            DropOldest(over);
            dropLogged_ = true;
        }
        return;
    }
    dropLogged_ = false;
    Clock::time_point oldest = limits_.now() - limits_.maxAge;
    std::size_t stale = 0;
    while (head_ + stale < requests_.size() && requests_[head_ + stale].queuedAt < oldest) ++stale;
    if (stale > 0) {
        spdlog::warn("net: {} requests waited longer than {} s for the connection and are dropped", stale,
                     std::chrono::duration_cast<std::chrono::seconds>(limits_.maxAge).count());
        DropOldest(stale);
    }
}

std::size_t OutboundQueue::size() const {
    std::lock_guard lock(mutex_);
    return WaitingRequests() + (hasReport_ ? 1 : 0);
}

void OutboundQueue::DropOldest(std::size_t count) {
    for (std::size_t i = 0; i < count && head_ < requests_.size(); ++i, ++head_)
        Recycle(std::move(requests_[head_].frame));
    Compact();
}

void OutboundQueue::Recycle(std::string&& buffer) {
    if (spare_.size() < kMaxSpare) spare_.push_back(std::move(buffer));
    buffer = std::string();
}

// Spent slots at the front are removed once they are the larger part, so the vector neither grows
// with the traffic nor moves its waiting frames on every pop.
void OutboundQueue::Compact() {
    if (head_ == requests_.size()) {
        requests_.clear();
        reportAfter_ = 0;
        head_ = 0;
    } else if (head_ >= 32 && head_ * 2 >= requests_.size()) {
        requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(head_));
        reportAfter_ = reportAfter_ > head_ ? reportAfter_ - head_ : 0;
        head_ = 0;
    }
}

}  // namespace net
