#pragma once

#include "../Component.h"
#include "../Math.h"

namespace engine {

// Lays out the active children of its object in a row, a column or a grid, from the top left,
// every frame before drawing. Children keep their own sizes (grid: `cellSize`).
class LayoutGroup : public Component {
  public:
    enum class Kind { Horizontal, Vertical, Grid };
    Kind kind = Kind::Vertical;
    float spacing = 0.0f;
    float padLeft = 0.0f, padTop = 0.0f;
    Vec2 cellSize{100.0f, 100.0f};  // grid only
    int columns = 1;                // grid only
    bool centerCross = true;        // centre children across the main axis

    // Positions the children now (the frame loop also does it before drawing).
    void Arrange();
    void Update() override { Arrange(); }
};

}  // namespace engine
