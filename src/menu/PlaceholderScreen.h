#pragma once

#include <string>

#include "engine/Component.h"

// Stands in for a menu screen that is not built yet: a panel titled after the screen (the instance's name)
// that says so, and a back button to the main screen. It shows nothing else.
class PlaceholderScreen : public engine::Component {
  public:
    void Start() override;
    // Back to the main screen (press animation first; ignored while an animation runs).
    void BackBtn(engine::GameObject& btn);

    // The title shown for a screen name ("Leagues-Play" is titled as "Leagues").
    static std::string TitleFor(const std::string& screenName);

    static void Register();
};
