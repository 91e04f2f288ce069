#include "PhysicsBody.h"

#include <algorithm>

#include "Collider2D.h"
#include "PhysicsWorld.h"

namespace engine {

PhysicsBody::PhysicsBody(PhysicsWorld& world, b2Body* body, GameObject& object, Rigidbody2D* owner)
    : world_(world),
      body_(body),
      object_(&object),
      alive_(object.handle()),
      owner_(owner),
      lastWritten_(object.position()) {}

b2Fixture* PhysicsBody::AddShape(Collider2D& collider, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;  // only the distribution: ApplyMass sets the owner's mass
    def.friction = std::max(0.0f, collider.material.friction);
    def.restitution = std::clamp(collider.material.bounce, 0.0f, 1.0f);
    def.isSensor = collider.isTrigger;
    def.filter.categoryBits = collider.category;
    def.filter.maskBits = collider.mask;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    b2Fixture* f = body_->CreateFixture(&def);
    colliders_.push_back(&collider);
    ApplyMass();
    return f;
}

void PhysicsBody::RemoveShape(Collider2D& collider) {
    if (collider.fixture_) body_->DestroyFixture(static_cast<b2Fixture*>(collider.fixture_));
    std::erase(colliders_, &collider);
    ApplyMass();
}

void PhysicsBody::ApplyMass() {
    if (!owner_ || body_->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body_->ResetMassData();
    body_->GetMassData(&md);
    md.mass = owner_->mass > 0.0f ? owner_->mass : 1.0f;
    md.I = 0.0f;  // rotation is fixed
    body_->SetMassData(&md);
}

void PhysicsBody::Teleport(Vec2 position) {
    body_->SetTransform(ToB2(position), 0.0f);
    lastWritten_ = position;
}

void PhysicsBody::FollowObject() {
    if (!alive_) return;
    Vec2 p = object_->position();
    if (!(p == lastWritten_)) Teleport(p);
}

void PhysicsBody::WriteBack() {
    if (!alive_ || body_->GetType() == b2_staticBody || !body_->IsEnabled()) return;
    object_->SetPosition(FromB2(body_->GetPosition()));
    lastWritten_ = object_->position();
}

void PhysicsBody::Orphan() {
    if (owner_) owner_->body_ = nullptr;
    owner_ = nullptr;
    for (Collider2D* c : colliders_) {
        c->body_ = nullptr;
        c->fixture_ = nullptr;
    }
    colliders_.clear();
}

}  // namespace engine
