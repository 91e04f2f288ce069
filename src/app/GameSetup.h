#pragma once

namespace engine {
class App;
}

namespace app {

struct Settings;
class ControlInterface;

// Hands the settings to the game (server address, data folder, advertising id, reward pictures).
void ConfigureGame(const Settings& settings);
// Adds the game's own control commands (e.g. "state").
void AddGameCommands(ControlInterface& control);

}  // namespace app
