#include "BallMemory.h"

namespace app {

void BallMemory::See(double time, engine::Vec2 ball) {
    ring_[next_] = {time, ball};
    next_ = (next_ + 1) % kSamples;
    if (count_ < kSamples) ++count_;
}

engine::Vec2 BallMemory::SeenAgo(double now, double delay) const {
    if (count_ == 0) return {};
    // Newest first; the samples grow older going back round the ring.
    for (int k = 1; k <= count_; ++k) {
        const Sample& s = ring_[(next_ - k + kSamples) % kSamples];
        if (now - s.time >= delay) return s.ball;
    }
    return ring_[(next_ - count_ + kSamples) % kSamples].ball;
}

}  // namespace app
