#pragma once

#include "engine/Handle.h"

namespace engine {
class GameObject;
}

// The horizontal disc carousel of the shop and the inventory: a window four cells wide over a row of
// cells (the content), moved one cell at a time by its two arrows. `currentDisc` counts the cells from
// the first one to the window's right edge, from 4 up to the number of cells.
class DiscCarousel {
  public:
    static constexpr float kCellWidth = 369.0f;  // canvas units
    static constexpr int kWindowCells = 4;
    static constexpr float kMoveSeconds = 0.2f;

    engine::Handle<engine::GameObject> content;
    engine::Handle<engine::GameObject> leftBtn;
    engine::Handle<engine::GameObject> rightBtn;
    int currentDisc = kWindowCells;
    int cells = 0;  // the number of cells the carousel moves over

    // Back to the first four cells (content at its left edge) at once.
    void Reset();
    // One cell further right, while cells are left; shows the left arrow, hides the right one at the end.
    void Right();
    // One cell back, while past the first four; shows the right arrow, hides the left one at the start.
    void Left();

  private:
    void MoveContent(bool animate);
};
