#include "net/InboundQueue.h"

#include "net/JsonInput.h"

namespace net {

InboundItem& InboundQueue::NextSlot() {
    if (count_ == items_.size()) items_.emplace_back();
    return items_[count_++];
}

bool InboundQueue::PushEvent(std::string_view name, std::string_view json, bool loneSurrogates) {
    std::lock_guard lock(mutex_);
    InboundItem& item = NextSlot();
    item.kind = InboundItem::Kind::Event;
    item.name.assign(name);
    item.text.assign(json);
    if (loneSurrogates) ReplaceLoneSurrogates(item.text);
    item.willRetry = false;
    return count_ == 1;
}

bool InboundQueue::PushState(InboundItem::Kind kind, std::string_view detail, bool willRetry) {
    std::lock_guard lock(mutex_);
    InboundItem& item = NextSlot();
    item.kind = kind;
    item.name.assign(detail);
    item.text.clear();
    item.willRetry = willRetry;
    return count_ == 1;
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
}

}  // namespace net
