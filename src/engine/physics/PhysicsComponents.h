#pragma once

namespace engine {

// Registers the physics component types for templates and scenes:
//   {"type": "rigidbody", "bodyType": "dynamic|kinematic|static", "mass": 1, "drag": 0, "continuous": false}
//   {"type": "circleCollider", "radius": 0.5, ...collider keys}
//   {"type": "boxCollider", "size": [1, 1], "angle": 0, ...collider keys}
// collider keys: "offset": [x, y], "isTrigger", "friction", "bounce", "category", "mask" (0..65535).
// Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
