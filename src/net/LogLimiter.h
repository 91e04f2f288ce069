#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <spdlog/spdlog.h>

namespace net {

// Keeps a warning that can repeat per record or per event from flooding the log: `burst` lines go out
// in each `interval`, then none until the interval is over; the next line then says how many like it were
// held back. One limiter per warning site (a static local beside the call); safe from any thread.
class LogLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LogLimiter(std::size_t burst = 1, Clock::duration interval = std::chrono::seconds(10))
        : burst_(burst), interval_(interval) {}

    // True when a line may go out at `now`; `held` is then how many calls were held back before it.
    bool Allow(Clock::time_point now, std::size_t& held);

    template <class... Args>
    void Warn(spdlog::format_string_t<Args...> format, Args&&... args) {
        std::size_t held = 0;
        if (!Allow(Clock::now(), held)) return;
        if (held == 0) return spdlog::warn(format, std::forward<Args>(args)...);
        spdlog::warn("{} ({} more like it were not logged)", fmt::format(format, std::forward<Args>(args)...),
                     held);
    }

  private:
    std::mutex mutex_;
    std::size_t burst_;
    Clock::duration interval_;
    Clock::time_point windowStart_{};
    bool started_ = false;
    std::size_t inWindow_ = 0;  // lines let through since windowStart_
    std::size_t held_ = 0;      // calls held back since the last line
};

// A text from outside cut for a log line: at most `maxBytes`, then "...". Never splits a UTF-8 sequence.
std::string ForLog(std::string_view text, std::size_t maxBytes = 120);

}  // namespace net
