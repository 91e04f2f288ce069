/*
 * Ties one Box2D body to a game object and the components that use it, and keeps the two positions
 * in step. Colliders add and remove fixtures here, and each change applies the owner's mass again.
 * Before a step, FollowObject takes in a moved object's position and KeepGoodState saves the
 * state; after it, RestoreIfNotFinite undoes a bad result before WriteBack copies the position
 * out. lastWritten_ tells a move made by code from one the simulation wrote.
 */
#include "PhysicsBody.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

#include "Collider2D.h"
#include "PhysicsWorld.h"

namespace engine {

PhysicsBody::PhysicsBody(PhysicsWorld& world, b2Body* body, GameObject& object, Rigidbody2D* owner)
    : world_(world),
      body_(body),
      object_(&object),
      alive_(object.handle()),
      owner_(owner),
      lastWritten_(object.position()),
      goodPosition_(body->GetPosition()),
      goodVelocity_(body->GetLinearVelocity()) {}

b2Fixture* PhysicsBody::AddShape(Collider2D& collider, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;  // only the distribution: ApplyMass sets the owner's mass
    def.friction = std::max(0.0f, collider.material.friction);
    def.restitution = std::clamp(collider.material.bounce, 0.0f, 1.0f);
    def.isSensor = collider.isTrigger;
    def.filter.categoryBits = collider.category;
    def.filter.maskBits = collider.mask;
    // Contact handling casts this back to a Collider2D, so the collider must remove its shape
    // before it dies.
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
    // Recomputed from the fixtures first, so the centre read back fits the current shapes. Only
    // the total is then replaced: shapes weighing 3 on an owner of mass 5 give 5.
    body_->ResetMassData();
    body_->GetMassData(&md);
    md.mass = owner_->mass > 0.0f ? owner_->mass : 1.0f;
    md.I = 0.0f;  // rotation is fixed
    body_->SetMassData(&md);
}

void PhysicsBody::Teleport(Vec2 position) {
    if (!IsFinite(position)) {
        ReportNonFinite(*object_, "position");
        return;
    }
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
    // Read back from the object, so a value it stored differently would not look like a move to
    // FollowObject's exact comparison.
    lastWritten_ = object_->position();
}

void PhysicsBody::KeepGoodState() {
    const b2Vec2& p = body_->GetPosition();
    const b2Vec2& v = body_->GetLinearVelocity();
    if (!IsFinite(p) || !IsFinite(v)) return;
    goodPosition_ = p;
    goodVelocity_ = v;
}

bool PhysicsBody::RestoreIfNotFinite() {
    if (IsFinite(body_->GetPosition()) && IsFinite(body_->GetLinearVelocity())) return false;
    body_->SetTransform(goodPosition_, 0.0f);
    body_->SetLinearVelocity(goodVelocity_);
    return true;
}

void ReportNonFinite(const GameObject& object, const char* what) {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point loggedAt;
    static int unlogged = 0;
    Clock::time_point now = Clock::now();
    // A default loggedAt means nothing was logged yet. Calls at 0, 0.2, 0.5 and 1.1 seconds log,
    // count, count, then log with "2 more".
    if (loggedAt != Clock::time_point{} && now - loggedAt < std::chrono::seconds(1)) {
        ++unlogged;
        return;
    }
    if (unlogged > 0)
        spdlog::warn(
            "physics: a non-finite {} for \"{}\" refused or undone ({} more since the last such line)", what,
            object.name(), unlogged);
    else
        spdlog::warn("physics: a non-finite {} for \"{}\" refused or undone", what, object.name());
    loggedAt = now;
    unlogged = 0;
}

// With the links null, a later Detach or Rigidbody2D destructor returns without touching the freed
// body.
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
