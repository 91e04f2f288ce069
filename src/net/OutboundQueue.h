#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Frames from the main thread to the I/O thread. The buffers are recycled: the I/O thread gives written
// frames back and the main thread copies the next frames into them, so nothing is freed on a thread
// other than the one that built it and a warmed-up queue allocates nothing.
class OutboundQueue {
  public:
    // Main thread. Returns true when the I/O thread has not yet been told that frames are waiting.
    bool Push(std::string_view frame);

    // I/O thread: appends all waiting frames to `into` and takes the buffers in `spent` back (it is left
    // empty). The next Push will ask for a new notification.
    void Drain(std::vector<std::string>& into, std::vector<std::string>& spent);

  private:
    std::mutex mutex_;
    std::vector<std::string> pending_;
    std::vector<std::string> spare_;
    bool notified_ = false;
};

}  // namespace net
