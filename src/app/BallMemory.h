#pragma once

#include <array>

#include "engine/Math.h"

namespace app {

// Where the ball was at each of the last frames (a ring of fixed size, a second and more at 60 frames a
// second), so that a computer player can act on where it was a reaction time ago, as a person does.
class BallMemory {
  public:
    // The ball stood at `ball` at game time `time` (seconds, rising).
    void See(double time, engine::Vec2 ball);
    // The newest place seen at least `delay` seconds before `now`; the oldest kept when none is that old,
    // the origin when nothing was seen.
    engine::Vec2 SeenAgo(double now, double delay) const;
    void Clear() { count_ = 0; }

  private:
    struct Sample {
        double time = 0.0;
        engine::Vec2 ball;
    };
    static constexpr int kSamples = 128;
    std::array<Sample, kSamples> ring_{};
    int next_ = 0;   // where the next sample goes
    int count_ = 0;  // samples kept
};

}  // namespace app
