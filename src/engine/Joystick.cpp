/*
 * Picks one direction from three sources, in the order override, held pointer, keyboard, and draws
 * the knob from that same result. Pointer events store only the offset from the centre.
 */
#include "Joystick.h"

#include "App.h"
#include "ComponentList.h"
#include "GameObject.h"
#include "ui/Canvas.h"

namespace engine {

Vec2 Joystick::Direction() const {
    if (override_) return overrideDir_;
    // With radius 120, an offset of (60, 0) gives (0.5, 0); beyond the radius the length stays 1.
    if (held_) return (pointer_ / radius).ClampedTo(1.0f);
    if (App::Exists()) return App::Get().input().KeyboardDirection();
    return {};
}

void Joystick::SetOverride(Vec2 direction) {
    override_ = direction.Length() > 0.0f;
    overrideDir_ = direction.ClampedTo(1.0f);
    PlaceKnob();
}

Joystick::Joystick() {
    ComponentList<Joystick>::Add(this);
}

Joystick::~Joystick() {
    ComponentList<Joystick>::Remove(this);
}

Joystick* Joystick::Find() {
    return ComponentList<Joystick>::FirstActive();
}

void Joystick::OnPointerDown(Vec2 pos) {
    held_ = true;
    pointer_ = pos - ui::CenterOf(gameObject());
    PlaceKnob();
}

void Joystick::OnDrag(Vec2 pos, Vec2) {
    pointer_ = pos - ui::CenterOf(gameObject());
    PlaceKnob();
}

void Joystick::OnPointerUp(Vec2, bool) {
    held_ = false;
    pointer_ = {};
    PlaceKnob();
}

void Joystick::Update() {
    // Keyboard changes raise no pointer event, so the knob is placed again each update.
    PlaceKnob();
}

void Joystick::PlaceKnob() {
    if (GameObject* knob = gameObject().Find("Knob")) knob->rect.anchoredPosition = Direction() * radius;
}

}  // namespace engine
