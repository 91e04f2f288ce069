#include <spdlog/spdlog.h>
#include <algorithm>
#include <exception>
#include <vector>

#include "App.h"
#include "Component.h"
#include "GameObject.h"
#include "RoutineScheduler.h"

namespace engine {

namespace {
struct Entry {
    RoutineId id;
    Routine::Handle handle;
    const Component* owner;
    std::weak_ptr<bool> alive;
    bool stopped = false;
};
std::vector<Entry> g_running;
std::vector<Entry> g_started;  // started while ResumeDue runs
bool g_resuming = false;
RoutineId g_nextId = 1;

double Now() {
    return App::Exists() ? App::Get().time() : 0.0;
}
uint64_t NextFrameNumber() {
    return App::Exists() ? App::Get().frameCount() + 1 : 0;
}

bool OwnerAlive(const Entry& e) {
    auto t = e.alive.lock();
    return t && *t;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wakeAt = Now() + std::max(0.0f, seconds);
    h.promise().wakeFrame = NextFrameNumber();
    h.promise().until = nullptr;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wakeAt = Now();
    h.promise().until = nullptr;
    h.promise().wakeFrame = NextFrameNumber();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    h.promise().wakeAt = Now();
    h.promise().until = std::move(predicate);
    h.promise().wakeFrame = NextFrameNumber();
}

namespace routines {

RoutineId Start(Routine routine, Component* owner, const AliveToken& ownerAlive) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = g_nextId++;
    h.resume();  // runs until its first co_await
    if (h.done()) {
        h.destroy();
        return id;
    }
    Entry e{id, h, owner, ownerAlive};
    (g_resuming ? g_started : g_running).push_back(std::move(e));
    return id;
}

void Stop(RoutineId id) {
    for (auto* list : {&g_running, &g_started})
        for (auto& e : *list)
            if (e.id == id) e.stopped = true;
}

void StopAllOf(const Component* owner) {
    for (auto* list : {&g_running, &g_started})
        for (auto& e : *list)
            if (e.owner == owner) e.stopped = true;
}

void ResumeDue(double now) {
    uint64_t frame = App::Exists() ? App::Get().frameCount() : 0;
    g_resuming = true;
    for (size_t i = 0; i < g_running.size(); ++i) {
        Entry& e = g_running[i];
        if (e.stopped || !OwnerAlive(e)) {
            e.stopped = true;
            continue;
        }
        auto& p = e.handle.promise();
        // A wait that ends within this frame's time counts as over (frames step in floats).
        if (p.wakeAt > now + 1e-6 || p.wakeFrame > frame) continue;
        if (p.until && !p.until()) continue;
        Routine::Handle h = e.handle;
        h.resume();
        if (h.done()) g_running[i].stopped = true;
    }
    g_resuming = false;
    std::erase_if(g_running, [](Entry& e) {
        if (!e.stopped) return false;
        e.handle.destroy();
        return true;
    });
    for (auto& e : g_started) g_running.push_back(std::move(e));
    g_started.clear();
}

int RunningCount() {
    int n = 0;
    for (auto& e : g_running) n += !e.stopped;
    return n + static_cast<int>(g_started.size());
}

void Clear() {
    for (auto& e : g_running) e.handle.destroy();
    for (auto& e : g_started) e.handle.destroy();
    g_running.clear();
    g_started.clear();
}

}  // namespace routines

RoutineId Component::StartRoutine(Routine routine) {
    return routines::Start(std::move(routine), this, gameObject_->aliveToken());
}
void Component::StopRoutine(RoutineId id) {
    routines::Stop(id);
}
void Component::StopAllRoutines() {
    routines::StopAllOf(this);
}

}  // namespace engine
