#include "Joystick.h"

#include "App.h"
#include "GameObject.h"
#include "ui/Canvas.h"

namespace engine {

Vec2 Joystick::Direction() const {
    if (override_) return overrideDir_;
    if (held_) return (pointer_ / radius).ClampedTo(1.0f);
    if (App::Exists()) return App::Get().input().KeyboardDirection();
    return {};
}

void Joystick::SetOverride(Vec2 direction) {
    override_ = direction.Length() > 0.0f;
    overrideDir_ = direction.ClampedTo(1.0f);
    PlaceKnob();
}

Joystick* Joystick::Find() {
    if (!App::Exists()) return nullptr;
    Joystick* found = nullptr;
    App::Get().scenes().active().ForEachComponent([&found](Component& c) {
        if (!found && c.isActiveAndEnabled())
            if (auto* j = dynamic_cast<Joystick*>(&c)) found = j;
    });
    return found;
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
    PlaceKnob();
}

void Joystick::PlaceKnob() {
    if (GameObject* knob = gameObject().Find("Knob")) knob->rect.anchoredPosition = Direction() * radius;
}

}  // namespace engine
