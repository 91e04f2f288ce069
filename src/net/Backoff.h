#pragma once

#include <chrono>
#include <functional>

namespace net {

// Reconnection delays the way the official JavaScript client computes them: attempt k waits
// base * 2^k plus or minus up to `randomization` of that, then capped at `max`. With the defaults:
// 0.5-1.5 s, 1-3 s, 2-5 s, 4-5 s, then 5 s.
class Backoff {
  public:
    // `random` returns a number in [0, 1); it is called once per delay.
    Backoff(std::chrono::milliseconds base, std::chrono::milliseconds max, double randomization,
            std::function<double()> random);

    // The delay before the next attempt; counts the attempt.
    std::chrono::milliseconds Next();
    // After a successful connect the sequence starts again.
    void Reset() { attempts_ = 0; }
    int Attempts() const { return attempts_; }

  private:
    double base_;
    double max_;
    double randomization_;
    std::function<double()> random_;
    int attempts_ = 0;
};

}  // namespace net
