#pragma once

#include "../Component.h"
#include "../Math.h"

namespace engine {

class PhysicsBody;

// How a body moves: by forces and collisions (Dynamic), only by the velocity and position it is
// given (Kinematic, pushes dynamic bodies but is never pushed), or not at all (Static).
enum class BodyType { Dynamic, Kinematic, Static };

// A 2D physics body on its object. The colliders of the object (and of children without their own
// body) are its shapes. The body is made when the component wakes, follows its object when code moves
// the object between steps, writes its position back into the object after every step, and is removed
// when the component is destroyed. Bodies never sleep and never rotate (the game turns objects itself).
// Without an installed physics world the setters only move the object. No body ever holds a NaN or an
// infinity: the setters refuse one, and a step that produces one puts the body back to its state
// before the step (both logged, at most a line a second).
class Rigidbody2D : public Component {
  public:
    // Set before the component wakes (templates do); afterwards use the setters.
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;        // kilograms; shapes only give the shape of the mass
    float linearDrag = 0.0f;  // per second: v <- v / (1 + drag * dt) each step
    bool continuous = false;  // swept collision against other moving bodies (fast balls)

    ~Rigidbody2D() override;

    Vec2 position() const;  // world units
    void SetPosition(Vec2 position);
    Vec2 velocity() const;  // world units per second
    void SetVelocity(Vec2 velocity);
    // A force in newtons applied through the next physics step only (velocity changes by F/m * dt).
    void AddForce(Vec2 force);
    void SetLinearDrag(float drag);
    void SetBodyType(BodyType type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The world's body for this component, made on first use (colliders call it when they wake
    // before this component does). nullptr without a physics world.
    PhysicsBody* EnsureBody();

  private:
    friend class PhysicsBody;
    PhysicsBody* body_ = nullptr;
    Vec2 velocityWithoutWorld_;
};

}  // namespace engine
