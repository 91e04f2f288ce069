/*
 * Gathers presses in pending_ until BeginFrame hands them to one frame, so a key tapped and
 * released between frames still counts.
 */
#include "Input.h"

#include <algorithm>

namespace engine {

Vec2 Input::KeyboardDirection() const {
    Vec2 d;
    if (GetKey(Key::Left) || GetKey(Key::A)) d.x -= 1.0f;
    if (GetKey(Key::Right) || GetKey(Key::D)) d.x += 1.0f;
    if (GetKey(Key::Up) || GetKey(Key::W)) d.y += 1.0f;
    if (GetKey(Key::Down) || GetKey(Key::S)) d.y -= 1.0f;
    // Opposite keys cancel; a diagonal (1, 1) shrinks to about (0.71, 0.71).
    return d.ClampedTo(1.0f);
}

void Input::PressKey(Key k) {
    // Repeats while held add no press.
    if (!down_[static_cast<int>(k)]) pending_[static_cast<int>(k)] = true;
    down_[static_cast<int>(k)] = true;
}

void Input::ReleaseKey(Key k) {
    down_[static_cast<int>(k)] = false;
}

void Input::BeginFrame() {
    std::copy(std::begin(pending_), std::end(pending_), std::begin(pressed_));
    std::fill(std::begin(pending_), std::end(pending_), false);
}

}  // namespace engine
