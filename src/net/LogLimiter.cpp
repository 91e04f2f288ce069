/*
 * Counts lines per time window under a mutex, and cuts long text for the log between UTF-8
 * characters.
 */
#include "net/LogLimiter.h"

namespace net {

bool LogLimiter::Allow(Clock::time_point now, std::size_t& held) {
    std::lock_guard lock(mutex_);
    if (!started_ || now - windowStart_ >= interval_) {
        started_ = true;
        windowStart_ = now;
        inWindow_ = 0;
    }
    if (inWindow_ >= burst_) {
        ++held_;
        return false;
    }
    ++inWindow_;
    held = held_;
    held_ = 0;
    return true;
}

std::string ForLog(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte dropped; the cut moves back until that byte no longer continues
    // a sequence.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string out(text.substr(0, cut));
    out += "...";
    return out;
}

}  // namespace net
