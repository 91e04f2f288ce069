#pragma once

#include "../Component.h"
#include "../Math.h"

namespace engine {

// Something drawn on the canvas with a colour (Image, Text). `raycastTarget` makes it catch pointers.
class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
