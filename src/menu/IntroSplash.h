#pragma once

#include "engine/Component.h"

// The intro's short animated splash, standing in for a video: a fade in, a slow settle of the
// picture, the tagline, and a fade out before the intro ends.
class IntroSplash : public engine::Component {
  public:
    float length = 2.5f;  // seconds, the same as the intro's `videoClip`
    void Start() override;
    static void Register();
};
