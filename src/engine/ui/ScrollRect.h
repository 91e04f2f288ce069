#pragma once

#include "../Component.h"
#include "PointerHandler.h"

namespace engine {

class GameObject;
class Scrollbar;

// A viewport (this object, which clips its children) that lets the pointer drag its `content` child.
class ScrollRect : public Component, public PointerHandler {
  public:
    bool horizontal = false;
    bool vertical = true;
    GameObject* content() const;  // the child named "Content", or the first child
    Scrollbar* verticalScrollbar = nullptr;
    // 0..1 of the scrollable range; vertical: 1 = top, as the usual convention.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);

    void OnDrag(Vec2 pos, Vec2 delta) override;
    void Update() override;

  private:
    void Clamp();
};

// A bar whose handle shows and sets a position 0..1.
class Scrollbar : public Component, public PointerHandler {
  public:
    float value = 0.0f;
    float size = 0.2f;  // the handle's share of the bar
    void OnDrag(Vec2 pos, Vec2 delta) override;
};

}  // namespace engine
