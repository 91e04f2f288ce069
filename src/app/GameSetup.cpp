#include "GameSetup.h"

#include "ControlInterface.h"
#include "settings/Settings.h"

namespace app {

void ConfigureGame(const Settings&) {}

void AddGameCommands(ControlInterface&) {}

}  // namespace app
