#include "GameSetup.h"

#include "BotPlayer.h"
#include "ControlInterface.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "economy/AdsManager.h"
#include "economy/HouseAds.h"
#include "engine/App.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "leagues/Leagues.h"
#include "match/Game.h"
#include "settings/Settings.h"

namespace app {

void ConfigureGame(const Settings& settings) {
    SocketManager::SetServerUrl(settings.serverUrl);
    Leagues::SetRewardsUrl(settings.rewardsUrl);
    Game::SetRemotePrediction(settings.remotePrediction);
    StoredPrefs::Open(settings.dataDir);
    engine::PhysicsWorld::Install(engine::App::Get());
    // The house adverts preload from the start; the frame hook hands their downloads to the game.
    AdsManager::SetService(std::make_unique<HouseAdsService>(AdsServiceUrl(settings)));
    AdsManager::Start(settings.adsGameId);
    engine::App::Get().AddFrameHook([] { AdsManager::Poll(); });
}

void AddGameCommands(ControlInterface& control) {
    control.AddCommand("state", [](const ControlInterface::Json&) { return ClientStateJson(); });
    // The built-in bot takes over this client, window and all (--bot always runs headless). One bot per
    // client: a second would press the same buttons against the first.
    control.AddCommand("bot", [](const ControlInterface::Json& command) {
        using Json = ControlInterface::Json;
        auto name = command.find("name");
        if (name != command.end() && (!name->is_string() || name->get<std::string>().empty()))
            return Json{{"ok", false}, {"error", "bot: \"name\" must be a non-empty text"}};
        auto levelField = command.find("level");
        std::optional<BotLevel> level = BotLevel::Normal;
        if (levelField != command.end())
            level = levelField->is_string() ? BotLevelNamed(levelField->get<std::string>()) : std::nullopt;
        if (!level) return Json{{"ok", false}, {"error", "bot: \"level\" must be easy, normal or hard"}};
        engine::App& app = engine::App::Get();
        if (app.scenes().persistent().FindActive("BotPlayer"))
            return Json{{"ok", false}, {"error", "bot: the bot already plays in this client"}};
        BotPlayer::Start(app, name != command.end() ? name->get<std::string>() : std::string("bot"), *level);
        return Json{{"ok", true}};
    });
    // Scene objects with a body also report where physics moves them, and world sprites (a disc's skin)
    // what they draw.
    control.AddInspector([](engine::GameObject& o, ControlInterface::Json& answer) {
        if (auto* rb = o.GetComponent<engine::Rigidbody2D>()) {
            engine::Vec2 v = rb->velocity();
            answer["velocity"] = ControlInterface::Json::array({v.x, v.y});
        }
        if (auto* sr = o.GetComponent<engine::SpriteRenderer>(); sr && !answer.contains("sprite"))
            answer["sprite"] = sr->sprite ? sr->sprite->name : "";
    });
}

}  // namespace app
