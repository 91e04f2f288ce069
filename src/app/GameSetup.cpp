#include "GameSetup.h"

#include "ControlInterface.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "leagues/Leagues.h"
#include "settings/Settings.h"

namespace app {

void ConfigureGame(const Settings& settings) {
    SocketManager::SetServerUrl(settings.serverUrl);
    Leagues::SetRewardsUrl(settings.rewardsUrl);
    StoredPrefs::Open(settings.dataDir);
    engine::PhysicsWorld::Install(engine::App::Get());
}

void AddGameCommands(ControlInterface& control) {
    control.AddCommand("state", [](const ControlInterface::Json&) { return ClientStateJson(); });
    // Scene objects with a body also report where physics moves them.
    control.AddInspector([](engine::GameObject& o, ControlInterface::Json& answer) {
        if (auto* rb = o.GetComponent<engine::Rigidbody2D>()) {
            engine::Vec2 v = rb->velocity();
            answer["velocity"] = ControlInterface::Json::array({v.x, v.y});
        }
    });
}

}  // namespace app
