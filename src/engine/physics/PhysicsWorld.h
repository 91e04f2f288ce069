#pragma once

#include <cstddef>
#include <memory>

#include "../App.h"
#include "../Math.h"

namespace engine {

class GameObject;
class PhysicsBody;
class Rigidbody2D;
class Collider2D;

// The 2D physics world of the application (Box2D underneath), stepped by the frame loop after every
// component's FixedUpdate. Contacts that begin or end during a step are collected and delivered after
// it, in the order they happened, to the components of both objects: OnTriggerEnter/Exit when either
// collider is a trigger, OnCollisionEnter when both are solid. Bodies belong to their components;
// a scene change destroys the components and so empties the world.
class PhysicsWorld : public PhysicsSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void Step(float dt) override;

    // The world installed in the running App, installing one when the App has no physics yet.
    // nullptr without an App, or when the App steps some other physics system.
    static PhysicsWorld* Current();
    // Installs a new world in `app` (replacing any) and returns it.
    static PhysicsWorld& Install(App& app);

    size_t bodyCount() const;

    // Used by the components.
    PhysicsBody& CreateBody(GameObject& object, Rigidbody2D* owner);
    void DestroyBody(PhysicsBody& body);
    // The body a collider on `object` belongs to: its Rigidbody2D's (self, then parents), else the
    // object's own static body, made on demand.
    PhysicsBody* BodyForCollider(GameObject& object);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
