#include "App.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "Template.h"
#include "backend/Backends.h"
#include "ui/Canvas.h"

namespace engine {

namespace {
App* g_app = nullptr;
}

App::App(AppOptions options, std::unique_ptr<Backend> backend)
    : options_(std::move(options)), backend_(std::move(backend)), resources_(options_.assetsDir) {
    g_app = this;
    if (!backend_) backend_ = options_.headless ? MakeHeadlessBackend(options_) : MakeSdlBackend(options_);
    if (!backend_) {
        spdlog::warn("no window could be opened; running headless");
        backend_ = MakeHeadlessBackend(options_);
    }
    templates::RegisterEngineComponents();
    backend_->KeepScreenOn();
    ui::SetCanvasSize(Canvas::SizeFor(backend_->width(), backend_->height()));
}

App::~App() {
    // Scenes go first (their OnDestroy hooks may still use the engine), then tweens and routines.
    scenes_.Clear();
    tweens_.KillAll();
    routines_.Clear();
    physics_.reset();
    if (g_app == this) g_app = nullptr;
}

App& App::Get() {
    return *g_app;
}
bool App::Exists() {
    return g_app != nullptr;
}

int App::AddFrameHook(std::function<void()> hook) {
    // While the hooks run, the list they run from must neither grow (it could reallocate under the
    // running hook) nor take the new hook into this frame.
    (runningHooks_ ? addedHooks_ : frameHooks_).push_back(FrameHook{nextHookId_, std::move(hook)});
    return nextHookId_++;
}

void App::RemoveFrameHook(int id) {
    auto same = [id](const FrameHook& h) { return h.id == id; };
    std::erase_if(addedHooks_, same);
    if (!runningHooks_) {
        std::erase_if(frameHooks_, same);
        return;
    }
    // The hook may be the one running: it is only marked, and erased once the hooks are done.
    for (FrameHook& h : frameHooks_)
        if (same(h)) h.removed = true;
}

void App::RunFrameHooks() {
    runningHooks_ = true;
    for (FrameHook& h : frameHooks_)
        if (!h.removed) h.run();
    runningHooks_ = false;
    std::erase_if(frameHooks_, [](const FrameHook& h) { return h.removed; });
    for (FrameHook& h : addedHooks_) frameHooks_.push_back(std::move(h));
    addedHooks_.clear();
}

void App::SetPhysics(std::unique_ptr<PhysicsSystem> physics) {
    physics_ = std::move(physics);
}

float App::RandomRange(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(rng_);
}

int App::RandomRange(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(rng_);
}

namespace {
// The components of both scenes' active objects in hierarchy order, gathered once per pass so that
// objects created or activated during the pass start on the next one. Inactive subtrees (screens and
// panels not shown) are not walked at all.
void Gather(SceneManager& scenes, std::vector<Component*>& out) {
    out.clear();
    for (Scene* s : {&scenes.persistent(), &scenes.active()}) s->CollectActiveComponents(out);
}
}  // namespace

void App::RunFixedSteps(float dt) {
    accumulator_ += dt;
    // A long stall does not replay seconds of physics at once.
    accumulator_ = std::min(accumulator_, 0.25);
    while (accumulator_ >= kFixedDeltaTime - 1e-7) {
        accumulator_ -= kFixedDeltaTime;
        Gather(scenes_, pass_);
        for (Component* c : pass_)
            if (c->isActiveAndEnabled() && c->awoken_) c->FixedUpdate();
        if (physics_) physics_->Step(kFixedDeltaTime);
    }
}

void App::RunUpdates() {
    Gather(scenes_, pass_);
    for (Component* c : pass_) {
        if (!c->isActiveAndEnabled() || !c->awoken_) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!c->isActiveAndEnabled()) continue;
        }
        c->Update();
    }
}

void App::Frame(float dt) {
    double now = backend_->RealTime();
    if (dt < 0.0f) {
        if (options_.fixedDt > 0.0) {
            dt = static_cast<float>(options_.fixedDt);
            if (options_.paceToRealClock) {
                // Fixed steps, but paced to the real clock so the network keeps up.
                if (pacingStart_ < 0.0) pacingStart_ = now;
                double due = pacingStart_ + static_cast<double>(frameCount_) * options_.fixedDt;
                if (due > now) backend_->Sleep(due - now);
            }
        } else {
            WaitForFrameSlot(now);
            dt = lastReal_ < 0.0 ? 1.0f / 60.0f : static_cast<float>(std::clamp(now - lastReal_, 0.0, 0.1));
        }
    }
    lastReal_ = now;
    deltaTime_ = dt;
    time_ += dt;
    ++frameCount_;

    input_.BeginFrame();
    if (!backend_->PumpEvents(input_)) quit_ = true;
    ui::SetCanvasSize(Canvas::SizeFor(backend_->width(), backend_->height()));
    RunFrameHooks();

    RunFixedSteps(dt);
    RunUpdates();
    routines_.ResumeDue(time_, frameCount_);
    tweens_.UpdateAll(dt);
    scenes_.EndFrame();
    backend_->Render();
}

void App::WaitForFrameSlot(double& now) {
    if (options_.maxFps <= 0) return;
    const double period = 1.0 / options_.maxFps;
    if (nextFrameAt_ > now) {
        backend_->Sleep(nextFrameAt_ - now);
        now = backend_->RealTime();
    }
    // Slots follow each other at the cap without drifting; a frame more than a slot late moves the
    // grid instead of being followed by a burst of catch-up frames. Under vsync the present already
    // waits, and this sleeps next to nothing.
    bool late = nextFrameAt_ < 0.0 || now - nextFrameAt_ > period;
    nextFrameAt_ = late ? now + period : nextFrameAt_ + period;
}

void App::Run() {
    while (!quit_) Frame();
}

}  // namespace engine
