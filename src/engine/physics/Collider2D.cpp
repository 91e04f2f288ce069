#include "Collider2D.h"

#include <cmath>

#include "../GameObject.h"
#include "PhysicsBody.h"
#include "PhysicsWorld.h"

namespace engine {

namespace {
// Where a collider's shape sits on its body: the collider's object may be a child of the body's.
b2Vec2 ShapeCentre(const GameObject& collider, Vec2 offset, const PhysicsBody& body) {
    return ToB2(collider.position() + offset - body.object().position());
}
}  // namespace

Collider2D::~Collider2D() {
    Detach();
}

void Collider2D::OnEnable() {
    if (body_) return;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return;
    PhysicsBody* body = world->BodyForCollider(gameObject());
    if (!body) return;
    body_ = body;
    CreateShape(*body);
}

void Collider2D::OnDisable() {
    Detach();
}

void Collider2D::OnDestroy() {
    Detach();
}

void Collider2D::Detach() {
    PhysicsBody* body = body_;
    if (!body) return;
    body->RemoveShape(*this);
    body_ = nullptr;
    fixture_ = nullptr;
    // A body that only existed for lone colliders goes with its last shape.
    if (!body->owner() && body->colliders().empty()) body->world().DestroyBody(*body);
}

void CircleCollider2D::CreateShape(PhysicsBody& body) {
    b2CircleShape shape;
    shape.m_p = ShapeCentre(gameObject(), offset, body);
    shape.m_radius = radius > 0.0f ? radius : 0.01f;
    fixture_ = body.AddShape(*this, shape);
}

void BoxCollider2D::CreateShape(PhysicsBody& body) {
    b2PolygonShape shape;
    float hx = size.x > 0.0f ? size.x * 0.5f : 0.01f;
    float hy = size.y > 0.0f ? size.y * 0.5f : 0.01f;
    shape.SetAsBox(hx, hy, ShapeCentre(gameObject(), offset, body), angle * 3.14159265f / 180.0f);
    fixture_ = body.AddShape(*this, shape);
}

}  // namespace engine
