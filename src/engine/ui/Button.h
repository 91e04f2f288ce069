#pragma once

#include <functional>
#include <vector>

#include "../Component.h"
#include "PointerHandler.h"

namespace engine {

// A pressable element. Listeners run in the order added when a press is released over it.
class Button : public Component, public PointerHandler {
  public:
    using ListenerId = int;
    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    bool interactable = true;
    bool pressed() const { return pressed_; }

    // Runs the listeners as a release over the button would.
    void Click();

    void OnPointerDown(Vec2) override { pressed_ = true; }
    void OnPointerUp(Vec2, bool inside) override;
    bool AcceptsPointer() const override { return interactable; }

  private:
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
    bool pressed_ = false;
};

}  // namespace engine
