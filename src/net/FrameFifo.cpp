/*
 * Stores each frame as a Record header followed by its bytes. Push writes at the end of the last
 * block and Pop advances through the first, so blocks are added at one end of the deque and freed
 * at the other.
 */
#include "net/FrameFifo.h"

#include <algorithm>
#include <cstring>

namespace net {

namespace {
constexpr std::size_t kBlockBytes = 64 * 1024;
}

void FrameFifo::Push(std::string_view frame, Clock::time_point queuedAt) {
    const std::size_t need = sizeof(Record) + frame.size();
    // A record and its frame are never split over two blocks, which lets Front() return one view;
    // the space left in the old block stays unused.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().write < need) {
        Block block;
        block.capacity = std::max(kBlockBytes, need);
        block.data = std::make_unique_for_overwrite<char[]>(block.capacity);
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    Record record{queuedAt.time_since_epoch().count(), frame.size()};
    // Copied bytewise, because after a frame of odd length the next record is not aligned.
    std::memcpy(block.data.get() + block.write, &record, sizeof record);
    std::memcpy(block.data.get() + block.write + sizeof record, frame.data(), frame.size());
    block.write += need;
    ++count_;
    bytes_ += frame.size();
}

FrameFifo::Record FrameFifo::FrontRecord() const {
    const Block& block = blocks_.front();
    Record record;
    std::memcpy(&record, block.data.get() + block.read, sizeof record);
    return record;
}

std::string_view FrameFifo::Front() const {
    return {blocks_.front().data.get() + blocks_.front().read + sizeof(Record), FrontRecord().length};
}

FrameFifo::Clock::time_point FrameFifo::FrontQueuedAt() const {
    return Clock::time_point(Clock::duration(FrontRecord().queuedAt));
}

// Needs a frame to be present, as Front() does.
void FrameFifo::Pop() {
    Record record = FrontRecord();
    Block& block = blocks_.front();
    block.read += sizeof record + record.length;
    --count_;
    bytes_ -= record.length;
    if (block.read < block.write) return;
    // A drained block: the last one is kept for the next frames, unless it is an oversized one.
    if (blocks_.size() == 1 && block.capacity == kBlockBytes) {
        block.read = block.write = 0;
    } else {
        blocks_.pop_front();
    }
}

}  // namespace net
