// One frame of the training scene "Offline" from the assets on the headless backend: input, one 0.02 s
// physics step with its contacts, the updates of every component (discs, ball, bot, controller,
// camera, arrow), routines and tweens. The user's disc circles the centre with the joystick and
// pushes the ball about, so the step has live contacts and the bot and camera have work.
#include <cmath>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/App.h"
#include "engine/Joystick.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "match/MatchComponents.h"
#include "match/Offline.h"
#include "support/HeadlessApp.h"

namespace {

std::unique_ptr<engine::App> MakeTraining() {
    std::string error;
    auto app = testsupport::MakeHeadlessApp(error);
    if (!app) {
        spdlog::error("bench: assets: {}", error);
        return nullptr;
    }
    RegisterMatchComponents();
    engine::PhysicsWorld::Install(*app);
    if (!testsupport::RegisterSceneFromAssets(*app, "Offline", error)) {
        spdlog::error("bench: {}", error);
        return nullptr;
    }
    app->scenes().LoadScene("Offline");
    app->Frame(0.0f);
    app->Frame(0.02f);
    return app;
}

void BM_TrainingFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    auto app = MakeTraining();
    if (!app || !Offline::Instance) {
        state.SkipWithError("the training scene did not load");
        return;
    }
    engine::Joystick* stick = engine::Joystick::Find();
    int frame = 0;
    for (auto _ : state) {
        float a = static_cast<float>(frame++) * 0.03f;
        if (stick) stick->SetOverride({std::cos(a), std::sin(a)});
        app->Frame(0.02f);
    }
    auto* world = dynamic_cast<engine::PhysicsWorld*>(app->physics());
    state.counters["bodies"] = world ? static_cast<double>(world->bodyCount()) : 0.0;
    state.counters["goals"] =
        Offline::Instance ? Offline::Instance->redGoal + Offline::Instance->blueGoal : 0;
}
BENCHMARK(BM_TrainingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
