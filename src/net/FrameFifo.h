#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace net {

// Frames in arrival order, each with the time it was queued, packed one after another in 64 KB blocks:
// a burst of thousands of small frames costs their bytes and a few allocations, not an allocation and
// a string per frame, and its blocks go back as it drains. A frame larger than a block gets a block of
// its own. Not locked: the outbound queue that owns it is.
class FrameFifo {
  public:
    using Clock = std::chrono::steady_clock;

    void Push(std::string_view frame, Clock::time_point queuedAt);
    // The oldest frame and its time; only while not empty. Valid until the next Pop or Push.
    std::string_view Front() const;
    Clock::time_point FrontQueuedAt() const;
    void Pop();

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    std::size_t bytes() const { return bytes_; }  // of the frames, without their bookkeeping

  private:
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        std::size_t read = 0;   // where the oldest frame's record starts
        std::size_t write = 0;  // where the next record goes
    };
    struct Record {  // written before each frame's bytes
        Clock::rep queuedAt;
        std::size_t length;
    };
    Record FrontRecord() const;

    std::deque<Block> blocks_;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace net
