/*
 * Colours the clock label and starts an endless pulse on it, which nothing here stops again.
 */
#include "match/ClockAnimator.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"

using engine::Tween;

void ClockAnimator::Play(std::string_view state) {
    if (state != "Timer") {
        spdlog::warn("clock animation has no state \"{}\"", state);
        return;
    }
    // Without this a repeated call would restart the pulse from scale 1.
    if (state_ == state) return;
    state_ = std::string(state);
    if (auto* text = gameObject().GetComponent<engine::Text>()) text->color = alertColor;
    // An older tween could have stopped at any size, so the scale is reset first.
    Tween::Kill(gameObject());
    gameObject().localScale = {1.0f, 1.0f};
    // Each way takes 0.45 s, so a full pulse to 1.18 and back lasts 0.9 s.
    Tween::Scale(gameObject(), {1.18f, 1.18f}, 0.45f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(gameObject());
}

void ClockAnimator::Register() {
    engine::templates::RegisterComponent(
        "ClockAnimator",
        [](engine::GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<ClockAnimator>();
        });
}
