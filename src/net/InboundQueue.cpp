/*
 * Each push takes the mutex, claims the next slot and overwrites its fields, and TakeAll swaps the
 * whole vector out and zeroes the counters under the same lock. The vector's size is how many
 * slots exist, while count_ is how many hold live items.
 */
#include "net/InboundQueue.h"

#include "net/JsonInput.h"

namespace net {

// Call with mutex_ held. A reused slot still carries its old contents, so the caller must set
// every field.
InboundItem& InboundQueue::NextSlot() {
    if (count_ == items_.size()) items_.emplace_back();
    InboundItem& item = items_[count_++];
    if (item.text.capacity() > kKeptCapacity) std::string().swap(item.text);  // frees the buffer
    return item;
}

bool InboundQueue::PushEvent(std::string_view name, std::string_view json, bool loneSurrogates) {
    std::lock_guard lock(mutex_);
    // An event landing exactly on kMaxEventBytes still fits.
    if (events_ >= kMaxEvents || eventBytes_ + json.size() > kMaxEventBytes) return false;
    InboundItem& item = NextSlot();
    item.kind = InboundItem::Kind::Event;
    item.name.assign(name);
    item.text.assign(json);
    if (loneSurrogates) ReplaceLoneSurrogates(item.text);
    item.willRetry = false;
    ++events_;
    eventBytes_ += json.size();
    return true;
}

void InboundQueue::PushState(InboundItem::Kind kind, std::string_view detail, bool willRetry) {
    std::lock_guard lock(mutex_);
    InboundItem& item = NextSlot();
    item.kind = kind;
    item.name.assign(detail);
    item.text.clear();
    item.willRetry = willRetry;
}

bool InboundQueue::empty() {
    std::lock_guard lock(mutex_);
    return count_ == 0;
}

void InboundQueue::TakeAll(std::vector<InboundItem>& batch, std::size_t& count) {
    std::lock_guard lock(mutex_);
    batch.swap(items_);
    count = count_;
    count_ = 0;
    events_ = 0;
    eventBytes_ = 0;
}

}  // namespace net
