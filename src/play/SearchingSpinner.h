#pragma once

#include "engine/Component.h"

namespace engine {
struct Sprite;
}

// Turns the searching indicator while it is shown. It turns in Update, not with a tween, so that an open
// search never holds the animation guard closed (the cancel button must stay usable). With `onlyOver` set,
// it is drawn only while its parent image shows that picture (the empty disc): a slot that a player has
// filled is no longer being searched for, though the search goes on.
class SearchingSpinner : public engine::Component {
  public:
    float degreesPerSecond = -240.0f;  // clockwise
    const engine::Sprite* onlyOver = nullptr;
    void Update() override;
};
