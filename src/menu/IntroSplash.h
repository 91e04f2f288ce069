#pragma once

#include "engine/Component.h"

// The intro's short animated splash, standing in for a video: the logo springs in, the ball rolls
// across, and both fade out before the intro ends.
class IntroSplash : public engine::Component {
  public:
    float length = 2.5f;  // seconds, the same as the intro's `videoClip`
    void Start() override;
    static void Register();
};
