#pragma once

#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace testsupport {

// A headless engine whose frames step exactly 0.02 s and never wait for the real clock; with
// `gameAssets`, on the game's own assets (false when they do not load, with `error` set).
inline std::unique_ptr<engine::App> MakeHeadlessApp(std::string& error, bool gameAssets = true) {
    engine::AppOptions o;
    o.headless = true;
    o.fixedDt = 0.02;
    o.paceToRealClock = false;
    if (gameAssets) o.assetsDir = DISCSOCCER_SOURCE_DIR "/assets";
    auto app = std::make_unique<engine::App>(o);
    if (gameAssets && !app->resources().Load(error)) return nullptr;
    return app;
}

// Registers scene `name` as the assets describe it, every root built from its description; false (with
// `error`) when the scene is missing or a root does not build.
inline bool RegisterSceneFromAssets(engine::App& app, const std::string& name, std::string& error) {
    const nlohmann::json* scene = app.resources().GetScene(name);
    if (!scene) {
        error = "no scene \"" + name + "\" in the assets";
        return false;
    }
    for (const auto& root : (*scene)["roots"])
        if (!engine::templates::Build(root, error)) {
            error = name + ": " + error;
            return false;
        }
    app.scenes().Register(name, [name](engine::Scene& s) {
        for (const auto& root : (*engine::App::Get().resources().GetScene(name))["roots"]) {
            std::string e;
            if (auto o = engine::templates::Build(root, e)) s.AdoptRoot(std::move(o));
        }
    });
    return true;
}

// Runs frames of 0.02 s for `seconds` of game time.
inline void RunFor(engine::App& app, double seconds) {
    int frames = static_cast<int>(seconds / 0.02 + 0.5);
    for (int i = 0; i < frames; ++i) app.Frame(0.02f);
}

}  // namespace testsupport
