#pragma once

// Internal to the physics layer: the one place outside the .cpp files that names Box2D types.

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "../GameObject.h"
#include "../Handle.h"
#include "../Math.h"
#include "Rigidbody2D.h"

namespace engine {

class Collider2D;
class PhysicsWorld;

// One Box2D body and the components that use it. Owned by the PhysicsWorld.
class PhysicsBody {
  public:
    PhysicsBody(PhysicsWorld& world, b2Body* body, GameObject& object, Rigidbody2D* owner);

    b2Body* b2() const { return body_; }
    GameObject& object() const { return *object_; }
    Rigidbody2D* owner() const { return owner_; }
    PhysicsWorld& world() const { return world_; }
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    // Adds a shape for `collider`; its position is relative to this body's object.
    b2Fixture* AddShape(Collider2D& collider, const b2Shape& shape);
    void RemoveShape(Collider2D& collider);
    // Applies the owner's mass to the shapes' mass distribution (static bodies have none).
    void ApplyMass();

    // Moves the body without simulating the path (teleport) and remembers where it was put.
    void Teleport(Vec2 position);
    // Before a step: follows the object if code moved it since the last write-back.
    void FollowObject();
    // After a step: writes the simulated position into the object.
    void WriteBack();
    // Before a step: remembers the body's position and velocity as its last good state (when finite).
    void KeepGoodState();
    // After a step: true when the step left the body's position or velocity NaN or infinite; it is then
    // put back to its last good state.
    bool RestoreIfNotFinite();
    // Cuts every component's link to this body; called just before the Box2D body goes away.
    void Orphan();

  private:
    PhysicsWorld& world_;
    b2Body* body_;
    GameObject* object_;
    Handle<GameObject> alive_;
    Rigidbody2D* owner_;
    std::vector<Collider2D*> colliders_;
    Vec2 lastWritten_;
    b2Vec2 goodPosition_, goodVelocity_;
};

inline bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// Logs that a non-finite `what` for the body of `object` was refused or undone; at most one line a
// second for the whole program, with the count of the ones in between.
void ReportNonFinite(const GameObject& object, const char* what);

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline b2BodyType ToB2(BodyType type) {
    return type == BodyType::Dynamic     ? b2_dynamicBody
           : type == BodyType::Kinematic ? b2_kinematicBody
                                         : b2_staticBody;
}
// Box2D takes no negative damping.
inline float DampingOf(float drag) {
    return drag < 0.0f ? 0.0f : drag;
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace engine
