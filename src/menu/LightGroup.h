#pragma once

#include <vector>

#include "engine/Component.h"

// A decorative group of swinging lights (its children). Each time it is enabled, child i is turned 30° back
// (even i: -30°, odd i: +30°) and then swings 60° the other way over 1 s and back, without end; neighbours
// swing in opposite phase.
//
// The swing is computed per frame rather than with tweens: endless tweens would count as running animations
// and keep every guarded menu button shut for as long as the menu shows.
class LightGroup : public engine::Component {
  public:
    static constexpr float kHalfSwing = 30.0f;  // degrees
    static constexpr float kSwingTime = 1.0f;   // seconds for one sweep

    void OnEnable() override;
    void Update() override;

  private:
    std::vector<float> start_;  // each light's angle at the start of its sweep
    float elapsed_ = 0.0f;
};
