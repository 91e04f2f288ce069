#pragma once

namespace engine {

// Easing curves as pure functions of normalised time t in 0..1.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InBack, OutBack, InOutSine, Shake };

// The eased value of t. Shake swings once each way (0 -> +1 -> -1 -> 0) per cycle.
float Evaluate(Ease ease, float t);

}  // namespace engine
