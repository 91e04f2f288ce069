#pragma once

#include "../Component.h"
#include "../Math.h"

namespace engine {

class GameObject;

// An axis-aligned rectangle in canvas units (y up). `min` is the bottom left corner.
struct Rect {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A rectangle of pixels, y down from the top left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The root of a user interface. Its size follows the part of the window the game is drawn in: the
// 1920x1080 reference is scaled to fit and the canvas grows along the longer side, so stretched panels
// fill any landscape window.
class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;
    int sortingOrder = 0;

    // The part of a window of this size in pixels that the game is drawn in. A window at least as wide
    // as it is high is used whole. A portrait one shows the game at the reference aspect in a band
    // across its whole width, centred, with bars above and below: the interface keeps its layout (and
    // its size: the width limits the scale either way) instead of spreading over a tall canvas.
    static PixelRect ViewportFor(int windowWidth, int windowHeight);
    // Canvas size in canvas units for a window of this size in pixels, and the pixels per unit, both of
    // its viewport.
    static Vec2 SizeFor(int windowWidth, int windowHeight);
    static float ScaleFor(int windowWidth, int windowHeight);
};

namespace ui {
// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const;
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
};
// The scale and rotation of `object` and its parents, each about its own pivot, mapping the object's
// layout rect (WorldRect) to where it is drawn on the canvas.
Affine WorldMatrix(const GameObject& object);
// The rect of `object` in canvas units, from its RectTransform and its parents' (unrotated).
Rect WorldRect(const GameObject& object);
// The canvas size currently in use (set by the frame loop from the window size).
Vec2 CanvasSize();
void SetCanvasSize(Vec2 size);
// Maps a canvas point into the local space of `object` (undoing parents' scale and rotation about
// their pivots) and tells whether it is inside its rect.
bool ContainsPoint(const GameObject& object, Vec2 canvasPoint);
// The topmost element under the point that catches pointers (an active raycast target Graphic),
// searching every canvas of the active and persistent scenes; nullptr if none.
GameObject* HitTest(Vec2 canvasPoint);
// The canvas point of the centre of `object`, after scale and rotation of its parents.
Vec2 CenterOf(const GameObject& object);
}  // namespace ui

}  // namespace engine
