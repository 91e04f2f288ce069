/*
 * Keeps click listeners under increasing ids and runs them when a press that began on the button
 * is released inside it.
 */
#include "Button.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <exception>

#include "../GameObject.h"

namespace engine {

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::Click() {
    if (!interactable) return;
    // A listener may remove listeners or destroy the button: run a copy.
    auto copy = listeners_;
    // Because this is a copy, a listener removed during the click still runs, and one added waits
    // for the next click.
    for (auto& [id, fn] : copy) {
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            spdlog::error("button {}: {}", gameObject().Path(), e.what());
        }
    }
}

void Button::OnPointerUp(Vec2, bool inside) {
    bool was = pressed_;
    // Reset before Click so that listeners already see the button as released.
    pressed_ = false;
    if (was && inside) Click();
}

}  // namespace engine
