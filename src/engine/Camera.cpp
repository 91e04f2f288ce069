/*
 * Converts between world and viewport points around the camera's object; cameras list themselves
 * while they exist so main can find an active one.
 */
#include "Camera.h"

#include "ComponentList.h"

#include "App.h"
#include "GameObject.h"

namespace engine {

Camera::Camera() {
    ComponentList<Camera>::Add(this);
}

Camera::~Camera() {
    ComponentList<Camera>::Remove(this);
}

Camera* Camera::main() {
    return ComponentList<Camera>::FirstActive();
}

// With the camera at (0, 0), size 5 and aspect 2, world (5, 0) becomes (0.75, 0.5).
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
