#include "Camera.h"

#include "App.h"
#include "GameObject.h"

namespace engine {

Camera* Camera::main() {
    if (!App::Exists()) return nullptr;
    Camera* found = nullptr;
    App::Get().scenes().active().ForEachComponent([&found](Component& c) {
        if (!found && c.isActiveAndEnabled())
            if (auto* cam = dynamic_cast<Camera*>(&c)) found = cam;
    });
    return found;
}

Vec2 Camera::WorldToViewport(Vec2 world, float aspect) const {
    Vec2 c = gameObject().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect;
    return {(world.x - c.x) / (2.0f * halfW) + 0.5f, (world.y - c.y) / (2.0f * halfH) + 0.5f};
}

Vec2 Camera::ViewportToWorld(Vec2 vp, float aspect) const {
    Vec2 c = gameObject().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect;
    return {c.x + (vp.x - 0.5f) * 2.0f * halfW, c.y + (vp.y - 0.5f) * 2.0f * halfH};
}

}  // namespace engine
