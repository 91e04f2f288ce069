#pragma once

#include "Component.h"
#include "Math.h"

namespace engine {

// An orthographic camera looking at the world: its object's position is the view centre and
// `orthographicSize` is half the view height in world units.
class Camera : public Component {
  public:
    float orthographicSize = 5.0f;
    Color background{0.05f, 0.2f, 0.08f, 1.0f};

    Camera();
    ~Camera() override;
    static Camera* main();  // the first active camera of the active scene

    // World point to viewport (0..1, y up) for a screen of this aspect (width / height).
    Vec2 WorldToViewport(Vec2 world, float aspect) const;
    Vec2 ViewportToWorld(Vec2 viewport, float aspect) const;
};

// A sprite drawn in the world, centred on its object, `size` world units large, rotated with it.
class SpriteRenderer : public Component {
  public:
    const struct Sprite* sprite = nullptr;
    Vec2 size{1.0f, 1.0f};
    Color color;
    int sortingOrder = 0;
};

}  // namespace engine
