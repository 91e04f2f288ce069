/*
 * Builds physics components from JSON descriptions and registers the factories under their type
 * names. Each factory reads and checks its keys into locals or a scratch collider, and adds the
 * component only once all of them passed, so a bad value leaves no half-set component on the
 * object. A null result means the description was refused.
 */
#include "PhysicsComponents.h"

#include <string>

#include "../GameObject.h"
#include "../PropertyReader.h"
#include "../Template.h"
#include "Collider2D.h"
#include "Rigidbody2D.h"

namespace engine {

namespace {

using nlohmann::json;

// Collider keys into a scratch collider; the caller copies them onto the real one.
bool ReadCollider(Collider2D& c, PropertyReader& p) {
    float friction = c.material.friction, bounce = c.material.bounce;
    if (!p.Vec("offset", c.offset) || !p.Bool("isTrigger", c.isTrigger) ||
        !p.NonNegative("friction", friction) || !p.NonNegative("bounce", bounce) ||
        !p.Bits("category", c.category) || !p.Bits("mask", c.mask))
        return false;
    // A bounce of 1.5 is refused here, while one set from code is clamped to 1 when the shape is
    // made.
    if (bounce > 1.0f) return p.Fail("bounce", "must be 0..1");
    c.material = {friction, bounce};
    return true;
}

// Copies only the fields all colliders share; the factories set radius, size and angle themselves.
// A new shared field must be added here too, or templates would lose it.
void CopyCollider(const Collider2D& from, Collider2D& to) {
    to.offset = from.offset;
    to.isTrigger = from.isTrigger;
    to.material = from.material;
    to.category = from.category;
    to.mask = from.mask;
}

Component* MakeRigidbody(GameObject& o, const json& j, std::string& error) {
    PropertyReader p{j, PropertyReader::kNoElement, error};
    std::string type = "dynamic";
    if (j.contains("bodyType")) {
        // The comma runs Fail first, drops its result and returns nullptr.
        if (!j["bodyType"].is_string()) return p.Fail("bodyType", "must be a text"), nullptr;
        type = j["bodyType"].get<std::string>();
    }
    BodyType bodyType;
    if (type == "dynamic")
        bodyType = BodyType::Dynamic;
    else if (type == "kinematic")
        bodyType = BodyType::Kinematic;
    else if (type == "static")
        bodyType = BodyType::Static;
    else
        return p.Fail("bodyType", "must be \"dynamic\", \"kinematic\" or \"static\""), nullptr;
    float mass = 1.0f, drag = 0.0f;
    bool continuous = false;
    if (!p.Positive("mass", mass) || !p.NonNegative("drag", drag) || !p.Bool("continuous", continuous))
        return nullptr;
    // CreateBody reads the type, drag and continuous flag when it makes the body, so they must be
    // set before the component wakes.
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.bodyType = bodyType;
    rb.mass = mass;
    rb.linearDrag = drag;
    rb.continuous = continuous;
    return &rb;
}

// Template objects are built detached, so a component wakes only once everything below is set.
Component* MakeCircle(GameObject& o, const json& j, std::string& error) {
    PropertyReader p{j, PropertyReader::kNoElement, error};
    // Never attached to an object, so its body_ stays null and its destructor has nothing to
    // detach.
    CircleCollider2D read;
    if (!p.Positive("radius", read.radius) || !ReadCollider(read, p)) return nullptr;
    auto& c = o.AddComponent<CircleCollider2D>();
    CopyCollider(read, c);
    c.radius = read.radius;
    return &c;
}

Component* MakeBox(GameObject& o, const json& j, std::string& error) {
    PropertyReader p{j, PropertyReader::kNoElement, error};
    BoxCollider2D read;
    if (!p.Vec("size", read.size) || !ReadCollider(read, p)) return nullptr;
    // Both sides must pass: [2, 0] is refused, where CreateShape would use a half side of 0.01
    // instead.
    if (!(read.size.x > 0.0f && read.size.y > 0.0f)) return p.Fail("size", "must be above zero"), nullptr;
    if (j.contains("angle")) {
        if (!j["angle"].is_number()) return p.Fail("angle", "must be a number"), nullptr;
        read.angle = j["angle"].get<float>();
    }
    auto& c = o.AddComponent<BoxCollider2D>();
    CopyCollider(read, c);
    c.size = read.size;
    c.angle = read.angle;
    return &c;
}

}  // namespace

void RegisterPhysicsComponents() {
    templates::RegisterComponent("rigidbody", MakeRigidbody);
    templates::RegisterComponent("circleCollider", MakeCircle);
    templates::RegisterComponent("boxCollider", MakeBox);
    // These two keys are the ones the factories take straight from the JSON instead of through a
    // typed PropertyReader call.
    templates::DeclareProperties("rigidbody", {"bodyType"});
    templates::DeclareProperties("boxCollider", {"angle"});
}

}  // namespace engine
