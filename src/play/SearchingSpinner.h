#pragma once

#include "engine/Component.h"

// Turns the searching indicator while it is shown. It turns in Update, not with a tween, so that an open
// search never holds the animation guard closed (the cancel button must stay usable).
class SearchingSpinner : public engine::Component {
  public:
    float degreesPerSecond = -240.0f;  // clockwise
    void Update() override;
};
