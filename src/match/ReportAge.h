#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "net/Socket.h"

// How old a relayed state report is when it arrives, estimated from this client's own player record,
// which the server relays back along with everyone else's: the time from sending a report to seeing its
// texts come back, smoothed. The other members' reports take the same road (to the server, held until
// its next relay, and on to here), so theirs are taken to be as old. Times are game seconds.
class ReportAge {
  public:
    // Reports remembered for matching their echo: about a second of frames.
    static constexpr std::size_t kRemembered = 64;
    // An echo later than this is taken for a stale match, not a sample (seconds).
    static constexpr double kLongest = 1.0;
    // The weight of a new sample in the smoothed age.
    static constexpr double kWeight = 0.125;

    // A report whose player record has the motion texts `texts` (TextsOf) went out at `now`. One with the
    // same texts as the report before it keeps the earlier time: its echo is timed from the first sending.
    void Sent(std::uint64_t texts, double now);
    // The own player record came back with `texts` at `now`. The first echo of a remembered report gives
    // a sample; echoes of it again, or of reports older than the last that echoed, give none.
    void Echoed(std::uint64_t texts, double now);

    // The smoothed age, seconds; 0 until the first sample.
    double seconds() const { return estimate_; }
    int samples() const { return samples_; }

    // The motion texts ("vx", "vy", "px", "py") of a player record as one number; 0 when one is missing.
    static std::uint64_t TextsOf(const net::Json& record);

  private:
    struct Report {
        std::uint64_t texts = 0;
        double at = 0.0;
    };
    std::array<Report, kRemembered> sent_{};  // a ring, `next_` is the slot of the next report
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    double echoedAt_ = -1.0;  // send time of the newest report that has echoed
    double estimate_ = 0.0;
    int samples_ = 0;
};
