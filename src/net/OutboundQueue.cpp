#include "net/OutboundQueue.h"

namespace net {

bool OutboundQueue::Push(std::string_view frame) {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) {
        pending_.emplace_back(frame);
    } else {
        pending_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        pending_.back().assign(frame);
    }
    if (notified_) return false;
    notified_ = true;
    return true;
}

void OutboundQueue::Drain(std::vector<std::string>& into, std::vector<std::string>& spent) {
    std::lock_guard lock(mutex_);
    for (auto& frame : pending_) into.push_back(std::move(frame));
    pending_.clear();
    // After a burst the extra buffers are let go instead of being kept for ever.
    constexpr std::size_t kMaxSpare = 1024;
    for (auto& buffer : spent)
        if (spare_.size() < kMaxSpare) spare_.push_back(std::move(buffer));
    spent.clear();
    notified_ = false;
}

}  // namespace net
