#pragma once

#include <functional>

#include "engine/Handle.h"

namespace engine {
class Button;
class Component;
class GameObject;
}  // namespace engine

// The back dialog of the match scenes: "BackDialog" below the canvas object "Screens", with a dimming
// "Background" and a "Box" holding "BackYesBtn" and "BackNoBtn". It opens and closes with the game's
// pop-up animation (0.3 s fade, then 0.3 s spring), and only while no tween runs anywhere, so that
// nothing about it changes in the middle of an animation (the goal banner, the start zoom, its own).
class BackDialog {
  public:
    // When "BackYesBtn" gets its action: with "BackNoBtn", once the dialog has first opened, or at once.
    enum class YesButton { OnceOpen, AtOnce };

    // Finds the dialog below `screens` and gives its buttons `yes` and `no`; `owner` is the component
    // holding this dialog, whose lifetime bounds every callback.
    void Bind(engine::Component& owner, engine::GameObject* screens, std::function<void()> yes,
              YesButton yesButton, std::function<void()> no);

    // Shows the dialog and springs it open, unless a tween runs.
    void Open();
    // Springs it shut, then hides it; only when it is shown and no tween runs.
    void Close();
    // Hides it at once and stops its animation.
    void Hide();
    bool shown() const;

    // No tween runs anywhere: the dialog's buttons act only then (the training controller's yes too).
    static bool Idle();

  private:
    void Wire(const char* name, const std::function<void()>& action);

    engine::Handle<engine::Component> owner_;
    engine::Handle<engine::GameObject> dialog_, background_, box_;
    std::function<void()> yes_, no_;
    bool wiredOnOpen_ = false;  // the buttons waiting for the first opening have their actions
    YesButton yesButton_ = YesButton::OnceOpen;
};
