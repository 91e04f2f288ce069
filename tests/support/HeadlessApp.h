#pragma once

#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Backend.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/backend/Backends.h"

namespace testsupport {

// The headless backend with its real clock following the game's: code that measures real time (a silent
// link, a timeout) sees the test's frames pass, however fast they run.
class GameClockBackend final : public engine::Backend {
  public:
    explicit GameClockBackend(std::unique_ptr<engine::Backend> inner) : inner_(std::move(inner)) {}
    int width() const override { return inner_->width(); }
    int height() const override { return inner_->height(); }
    bool PumpEvents(engine::Input& input) override { return inner_->PumpEvents(input); }
    void Render() override { inner_->Render(); }
    bool Screenshot(const std::string& path, std::string& error) override {
        return inner_->Screenshot(path, error);
    }
    double RealTime() const override { return engine::App::Exists() ? engine::App::Get().time() : 0.0; }
    void Sleep(double) override {}
    int PlayClip(const engine::AudioClip& clip, bool loop, float volume) override {
        return inner_->PlayClip(clip, loop, volume);
    }
    void StopChannel(int channel) override { inner_->StopChannel(channel); }
    void SetChannelVolume(int channel, float volume) override { inner_->SetChannelVolume(channel, volume); }
    void SetTextInput(bool on) override { inner_->SetTextInput(on); }
    void KeepScreenOn() override { inner_->KeepScreenOn(); }

  private:
    std::unique_ptr<engine::Backend> inner_;
};

// A headless engine whose frames step exactly 0.02 s, never wait for the real clock and make the real
// clock follow them; with `gameAssets`, on the game's own assets (false when they do not load, with
// `error` set).
inline std::unique_ptr<engine::App> MakeHeadlessApp(std::string& error, bool gameAssets = true) {
    engine::AppOptions o;
    o.headless = true;
    o.fixedDt = 0.02;
    o.paceToRealClock = false;
    if (gameAssets) o.assetsDir = DISCSOCCER_SOURCE_DIR "/assets";
    auto app =
        std::make_unique<engine::App>(o, std::make_unique<GameClockBackend>(engine::MakeHeadlessBackend(o)));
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
