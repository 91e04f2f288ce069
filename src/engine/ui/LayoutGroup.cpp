#include "LayoutGroup.h"

#include "../GameObject.h"
#include "Canvas.h"

namespace engine {

// Children are placed from the top left of this object's rect: each child is anchored and pivoted at
// its top left corner (or its centre across the main axis when `centerCross`).
void LayoutGroup::Arrange() {
    GameObject& o = gameObject();
    Vec2 size = ui::WorldRect(o).size();
    float cursor = kind == Kind::Vertical ? padTop : padLeft;
    int index = 0;
    for (auto& ch : o.children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        RectTransform& r = ch->rect;
        r.anchorMin = r.anchorMax = {0.0f, 1.0f};
        switch (kind) {
            case Kind::Vertical:
                r.pivot = {centerCross ? 0.5f : 0.0f, 1.0f};
                r.anchoredPosition = {centerCross ? size.x * 0.5f : padLeft, -cursor};
                cursor += r.sizeDelta.y + spacing;
                break;
            case Kind::Horizontal:
                r.pivot = {0.0f, centerCross ? 0.5f : 1.0f};
                r.anchoredPosition = {cursor, centerCross ? -size.y * 0.5f : -padTop};
                cursor += r.sizeDelta.x + spacing;
                break;
            case Kind::Grid: {
                int cols = columns > 0 ? columns : 1;
                int row = index / cols, col = index % cols;
                r.pivot = {0.0f, 1.0f};
                r.sizeDelta = cellSize;
                r.anchoredPosition = {padLeft + col * (cellSize.x + spacing),
                                      -(padTop + row * (cellSize.y + spacing))};
                break;
            }
        }
        ++index;
    }
}

}  // namespace engine
