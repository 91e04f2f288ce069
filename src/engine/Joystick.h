#pragma once

#include "Component.h"
#include "Math.h"
#include "ui/PointerHandler.h"

namespace engine {

// The on-screen joystick: dragging the knob (the child named "Knob") away from the centre gives a
// direction of length up to 1. On desktop the arrow keys and WASD feed the same direction while no
// pointer holds the stick. The control interface can set it directly.
class Joystick : public Component, public PointerHandler {
  public:
    float radius = 120.0f;  // canvas units of full deflection

    Vec2 Direction() const;  // length 0..1
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    // Holds the stick at `direction` (clamped to length 1) until released with a zero vector.
    void SetOverride(Vec2 direction);

    Joystick();
    ~Joystick() override;
    static Joystick* Find();  // the first active joystick of the active scene

    void OnPointerDown(Vec2 pos) override;
    void OnDrag(Vec2 pos, Vec2 delta) override;
    void OnPointerUp(Vec2 pos, bool inside) override;
    void Update() override;

  private:
    void PlaceKnob();
    Vec2 pointer_;
    bool held_ = false;
    bool override_ = false;
    Vec2 overrideDir_;
};

}  // namespace engine
