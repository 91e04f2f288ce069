/*
 * Builds the menu's button press from a single scale tween and answers whether any tween is
 * running.
 */
#include "PressAnimation.h"

#include "connection/Constants.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

using namespace engine;

bool AnimationRunning() {
    return Tween::RunningCount() > 0;
}

void PressAnimation(GameObject& button, std::function<void()> action) {
    // Two yoyo loops make one trip there and one back.
    Tween::Scale(button, Constants::MAIN_BUTTON_SCALE, Constants::MAIN_BUTTON_ANIM_SPEED)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(std::move(action));
}
