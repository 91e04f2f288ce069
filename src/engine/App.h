#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Backend.h"
#include "EventSystem.h"
#include "Input.h"
#include "Resources.h"
#include "RoutineScheduler.h"
#include "Scene.h"
#include "Tween.h"

namespace engine {

// A physics world stepped by the frame loop (the Box2D layer implements it).
class PhysicsSystem {
  public:
    virtual ~PhysicsSystem() = default;
    // Advances the world by one fixed step and delivers the contacts of that step to components.
    virtual void Step(float dt) = 0;
};

struct AppOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    double fixedDt = 0.0;         // seconds per frame; 0 = the real clock
    bool paceToRealClock = true;  // with fixedDt: sleep so frames keep real time
    int maxFps = 60;              // with the real clock: frames per second at most (0: no cap)
    std::string assetsDir;        // folder with sprites/, sounds/, templates/, scenes/
};

// The engine: owns the backend, the scenes, the resources, the tweens, the routines and the frame
// loop. One per process, reachable through App::Get() from the main thread.
class App {
  public:
    // `backend` may be given by tests; otherwise it is made from the options.
    explicit App(AppOptions options, std::unique_ptr<Backend> backend = nullptr);
    ~App();
    static App& Get();
    static bool Exists();

    SceneManager& scenes() { return scenes_; }
    Resources& resources() { return resources_; }
    Input& input() { return input_; }
    EventSystem& events() { return events_; }
    TweenManager& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    Backend& backend() { return *backend_; }
    const AppOptions& options() const { return options_; }

    float deltaTime() const { return deltaTime_; }
    static constexpr float kFixedDeltaTime = 0.02f;
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    double time() const { return time_; }  // game time, seconds since start
    uint64_t frameCount() const { return frameCount_; }

    // Runs one frame of `dt` seconds (the frame loop's own timing when dt < 0).
    void Frame(float dt = -1.0f);
    // Runs frames until Quit() (or the window closes).
    void Run();
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Called at the start of every frame after input, before physics and updates (network polling).
    // Hooks may add and remove hooks: one added while the hooks run first runs in the next frame, one
    // removed while they run does not run again, not even later in the same frame.
    int AddFrameHook(std::function<void()> hook);
    void RemoveFrameHook(int id);
    void SetPhysics(std::unique_ptr<PhysicsSystem> physics);
    PhysicsSystem* physics() { return physics_.get(); }

    // Random numbers: a float in [min, max), an int in [min, max).
    float RandomRange(float min, float max);
    int RandomRange(int min, int max);
    void SeedRandom(uint32_t seed) { rng_.seed(seed); }

  private:
    // Sleeps until the next frame is due under the frame cap; `now` becomes the frame's start.
    void WaitForFrameSlot(double& now);
    void RunFrameHooks();
    void RunFixedSteps(float dt);
    void RunUpdates();

    struct FrameHook {
        int id;
        std::function<void()> run;
        bool removed = false;  // removed while the hooks run; erased after them
    };

    AppOptions options_;
    std::unique_ptr<Backend> backend_;
    Resources resources_;
    // Before the scenes, so that they outlive the scenes' end hooks.
    TweenManager tweens_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    Input input_;
    EventSystem events_;
    std::unique_ptr<PhysicsSystem> physics_;
    // The components of both scenes for one pass of the frame loop, reused from pass to pass.
    std::vector<Component*> pass_;
    std::vector<FrameHook> frameHooks_;
    std::vector<FrameHook> addedHooks_;  // added while the hooks run; they join after them
    bool runningHooks_ = false;
    int nextHookId_ = 1;
    float deltaTime_ = 0.0f;
    double time_ = 0.0;
    double accumulator_ = 0.0;
    double lastReal_ = -1.0;
    double pacingStart_ = -1.0;
    double nextFrameAt_ = -1.0;  // real time the next capped frame may start
    uint64_t frameCount_ = 0;
    bool quit_ = false;
    std::mt19937 rng_{std::random_device{}()};
};

// 2D Perlin noise in 0..1.
float PerlinNoise(float x, float y);

}  // namespace engine
