#pragma once

#include <string>

namespace engine {
class App;
}

namespace app {

// Registers every scene file of the assets as a scene, after checking every scene and template
// (sprites, sounds, component types, included templates). False with one line naming the file and the
// element on the first fault.
bool RegisterScenes(engine::App& app, std::string& error);

// Registers the component types of every game subsystem for templates and scenes.
void RegisterGameComponents();

}  // namespace app
