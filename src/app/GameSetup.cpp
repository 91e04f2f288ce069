#include "GameSetup.h"

#include "BotPlayer.h"
#include "ControlInterface.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "settings/Settings.h"

namespace app {

void ConfigureGame(const Settings& settings) {
    SocketManager::SetServerUrl(settings.serverUrl);
    StoredPrefs::Open(settings.dataDir);
    engine::PhysicsWorld::Install(engine::App::Get());
}

void AddGameCommands(ControlInterface& control) {
    control.AddCommand("state", [](const ControlInterface::Json&) { return ClientStateJson(); });
    // The built-in bot takes over this client, window and all (--bot always runs headless).
    control.AddCommand("bot", [](const ControlInterface::Json& command) {
        BotPlayer::Start(engine::App::Get(), command.value("name", std::string("bot")));
        return ControlInterface::Json{{"ok", true}};
    });
    // Scene objects with a body also report where physics moves them.
    control.AddInspector([](engine::GameObject& o, ControlInterface::Json& answer) {
        if (auto* rb = o.GetComponent<engine::Rigidbody2D>()) {
            engine::Vec2 v = rb->velocity();
            answer["velocity"] = ControlInterface::Json::array({v.x, v.y});
        }
    });
}

}  // namespace app
