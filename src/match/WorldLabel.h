#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

// A canvas element that stays over a world object (a disc's name plate): each frame it is placed where
// the main camera shows the target, `offset` canvas units above it. It removes itself once the target
// is gone. Its rect is anchored at the canvas's bottom left corner.
class WorldLabel : public engine::Component {
  public:
    engine::Handle<engine::GameObject> target;
    engine::Vec2 offset{0.0f, 70.0f};

    void Update() override;

    static void Register();
};
