/*
 * Gives a game object a simulated body, made in the world on first use, and passes position,
 * velocity, force, drag and type on to it. body_ is null before that and again once the world cuts
 * the link, so the methods check it before use. Disabling only takes the body out of the
 * simulation; destroying the component removes it.
 */
#include "Rigidbody2D.h"

#include "../GameObject.h"
#include "PhysicsBody.h"
#include "PhysicsWorld.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    // DestroyBody clears body_ through Orphan, so the body is not destroyed twice when OnDestroy
    // ran first.
    if (body_) body_->world().DestroyBody(*body_);
}

PhysicsBody* Rigidbody2D::EnsureBody() {
    if (body_) return body_;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return nullptr;
    body_ = &world->CreateBody(gameObject(), this);
    return body_;
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return gameObject().position();
    // Code may have moved the object since the last step: the body follows it first.
    body_->FollowObject();
    return FromB2(body_->b2()->GetPosition());
}

void Rigidbody2D::SetPosition(Vec2 position) {
    if (!IsFinite(position)) return ReportNonFinite(gameObject(), "position");
    gameObject().SetPosition(position);
    if (body_) body_->Teleport(gameObject().position());
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->b2()->GetLinearVelocity()) : velocityWithoutWorld_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!IsFinite(velocity)) return ReportNonFinite(gameObject(), "velocity");
    velocityWithoutWorld_ = velocity;
    if (body_) body_->b2()->SetLinearVelocity(ToB2(velocity));
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (!IsFinite(force)) return ReportNonFinite(gameObject(), "force");
    if (body_) body_->b2()->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag = drag;
    if (body_) body_->b2()->SetLinearDamping(DampingOf(drag));
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    if (!body_) return;
    body_->b2()->SetType(ToB2(type));
    // Box2D recomputes the mass from the fixtures on a type change, so the owner's mass must be
    // applied again.
    body_->ApplyMass();
}

void Rigidbody2D::Awake() {
    EnsureBody();
}

void Rigidbody2D::OnEnable() {
    if (!EnsureBody()) return;
    // Moved before enabling, so the body comes back where the object is now.
    body_->FollowObject();
    body_->b2()->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
    if (body_) body_->b2()->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    if (body_) body_->world().DestroyBody(*body_);
}

}  // namespace engine
