#pragma once

#include <functional>

namespace engine {
class GameObject;
}

// True while the tween library reports any running tween: buttons that open, close or animate something do
// nothing then. An open notification keeps an endless shake running, so it holds this closed.
bool AnimationRunning();

// The press animation of the menu's buttons: the button shrinks to MAIN_BUTTON_SCALE in
// MAIN_BUTTON_ANIM_SPEED seconds and grows back to its former scale in as long again; `action` runs when
// that completes (not at all if the button is destroyed first).
void PressAnimation(engine::GameObject& button, std::function<void()> action);
