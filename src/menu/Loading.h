#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Scene.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Drives the start-up: in "Brenvo" it waits as long as the intro lasts and moves on to "Loading";
// in "Loading" it fills the progress bar for 2 s while "Menu" loads in the background.
class Loading : public engine::Component {
  public:
    engine::Image* barFront = nullptr;    // the bar's front image; its fill shows the progress
    engine::Text* loadingText = nullptr;  // "%NN"
    float videoClip = 0.0f;               // length of the intro in seconds
    // The background load, activated when the bar is full; none once a later load replaced it.
    engine::Handle<engine::AsyncLoad> async;

    void Start() override;

    static void Register();

  private:
    engine::Routine Intro();
    engine::Routine LoadMenu();
};
