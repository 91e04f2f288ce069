/*
 * Each curve is one closed formula without state, and t goes in unclamped, so the caller keeps it
 * in 0..1.
 */
#include "Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float Evaluate(Ease ease, float t) {
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The halves meet: at t = 0.5 the second gives -1 + 3 * 0.5 = 0.5, as 2 * 0.25 does.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives about -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutSine:
            return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
        case Ease::Shake:
            return std::sin(2.0f * std::numbers::pi_v<float> * t);
    }
    return t;
}

}  // namespace engine
