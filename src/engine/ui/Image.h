#pragma once

#include "../Sprite.h"
#include "Graphic.h"

namespace engine {

// A sprite drawn into its rect. Filled images show `fillAmount` (0..1) of the sprite from the left.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    const Sprite* sprite = nullptr;  // none: a plain rectangle of `color`
    Type type = Type::Simple;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
};

}  // namespace engine
