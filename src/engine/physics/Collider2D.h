#pragma once

#include <cstdint>

#include "../Component.h"
#include "../Math.h"

namespace engine {

class PhysicsBody;

// Surface of a collider. When two touch, friction mixes as sqrt(a * b) and bounce takes the larger.
struct PhysicsMaterial2D {
    float friction = 0.4f;  // 0 = ice
    float bounce = 0.0f;    // restitution, 0 = no bounce, 1 = keeps all speed
};

// A shape of the body of its object (the Rigidbody2D on the object or its nearest parent; a static
// body of its own when there is none). A trigger reports overlaps (OnTriggerEnter/Exit) and stops
// nothing; a solid collider stops other solid ones and reports OnCollisionEnter. Two colliders meet
// only when each one's category is in the other's mask.
class Collider2D : public Component {
  public:
    Vec2 offset;  // from the object's position, world units
    bool isTrigger = false;
    PhysicsMaterial2D material;
    uint16_t category = 0x0001;
    uint16_t mask = 0xFFFF;

    ~Collider2D() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    friend class PhysicsBody;
    // Adds this collider's shape to `body` (world units, relative to the body's object).
    virtual void CreateShape(PhysicsBody& body) = 0;
    void Detach();
    PhysicsBody* body_ = nullptr;
    void* fixture_ = nullptr;  // the body's handle to this shape, owned by the body
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

  protected:
    void CreateShape(PhysicsBody& body) override;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1.0f, 1.0f};
    float angle = 0.0f;  // degrees, counter-clockwise

  protected:
    void CreateShape(PhysicsBody& body) override;
};

}  // namespace engine
