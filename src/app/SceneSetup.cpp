/*
 * Makes the game's component types known to the engine and turns the scene files into scenes that
 * can be loaded by name. RegisterGameComponents has to run first, because RegisterScenes checks
 * component types while validating. Scenes are built from their JSON only when they are loaded.
 */
#include "SceneSetup.h"

#include "connection/SocketManager.h"
#include "economy/EconomyComponents.h"
#include "engine/App.h"
#include "engine/Template.h"
#include "leagues/LeagueComponents.h"
#include "match/MatchComponents.h"
#include "menu/IntroSplash.h"
#include "menu/Loading.h"
#include "menu/MenuComponents.h"
#include "play/PlayComponents.h"
#include "social/SocialComponents.h"
#include "teams/TeamComponents.h"

namespace app {

using nlohmann::json;

void RegisterGameComponents() {
    RegisterConnectionComponents();
    Loading::Register();
    IntroSplash::Register();
    RegisterMenuComponents();
    RegisterPlayComponents();
    RegisterMatchComponents();
    RegisterSocialComponents();
    RegisterLeagueComponents();
    RegisterTeamComponents();
    RegisterEconomyComponents();
}

// Templates are checked before scenes, so a broken template is reported under its own file. Each
// scene is registered right after its own check, so on false the earlier ones are already in
// place; main exits in that case.
bool RegisterScenes(engine::App& app, std::string& error) {
    auto& res = app.resources();
    for (const std::string& name : res.TemplateNames()) {
        std::string e;
        if (!engine::templates::Validate(*res.GetTemplate(name), e)) {
            error = "template \"" + name + "\" (templates/" + name + ".json): " + e;
            return false;
        }
    }
    for (const std::string& name : res.SceneNames()) {
        const json& scene = *res.GetScene(name);
        if (!scene.contains("roots") || !scene["roots"].is_array()) {
            error =
                "scene \"" + name + "\" (scenes/" + name + ".json): \"roots\" must be an array of objects";
            return false;
        }
        for (const json& root : scene["roots"]) {
            std::string e;
            if (!engine::templates::Validate(root, e)) {
                error = "scene \"" + name + "\" (scenes/" + name + ".json): " + e;
                return false;
            }
        }
        // Captures the name by value, as the builder outlives this loop, and looks the scene up
        // again on load.
        app.scenes().Register(name, [name](engine::Scene& s) {
            const json* d = engine::App::Get().resources().GetScene(name);
            if (!d) return;
            for (const json& root : (*d)["roots"]) {
                std::string e;
                // The scene takes ownership of the built root. One that cannot be built is left
                // out and the rest still load.
                if (auto o = engine::templates::Build(root, e)) s.AdoptRoot(std::move(o));
            }
        });
    }
    return true;
}

}  // namespace app
