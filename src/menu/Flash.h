#pragma once

#include "engine/Component.h"

// A decorative group of lights (its children): one light at a time is shown for a random 0.5 to 1 s, then
// another one, never the same twice in a row. A group with a single light blinks that light.
class Flash : public engine::Component {
  public:
    void Start() override;

  private:
    engine::Routine Cycle();
    int current_ = 0;
};
