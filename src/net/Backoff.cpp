#include "net/Backoff.h"

#include <algorithm>
#include <cmath>

namespace net {

Backoff::Backoff(std::chrono::milliseconds base, std::chrono::milliseconds max, double randomization,
                 std::function<double()> random)
    : base_(static_cast<double>(base.count())),
      max_(static_cast<double>(max.count())),
      randomization_(randomization),
      random_(std::move(random)) {}

std::chrono::milliseconds Backoff::Next() {
    // The exponent stops growing long after the cap is reached, so the arithmetic never overflows.
    int exponent = std::min(attempts_, 40);
    ++attempts_;
    double ms = base_ * std::pow(2.0, exponent);
    if (randomization_ > 0) {
        double r = std::clamp(random_ ? random_() : 0.5, 0.0, 0.999999);
        double deviation = std::floor(r * randomization_ * ms);
        // The same draw picks the sign: an even first decimal digit shortens the wait.
        ms = (static_cast<int>(std::floor(r * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    ms = std::max(0.0, std::min(ms, max_));
    return std::chrono::milliseconds(static_cast<long long>(ms));
}

}  // namespace net
