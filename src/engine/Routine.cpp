/*
 * Runs coroutines across frames. A co_await that suspends stores its wake time, wake frame and
 * optional predicate in the coroutine's promise, and ResumeDue compares them with the current time
 * and frame to decide what to resume. The scheduler owns each coroutine frame once Start has taken
 * it from the Routine. Stopping just sets a flag; the frame is destroyed in the sweep at the end
 * of ResumeDue, or by Clear.
 */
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
double Now() {
    return App::Exists() ? App::Get().time() : 0.0;
}
uint64_t NextFrameNumber() {
    return App::Exists() ? App::Get().frameCount() + 1 : 0;
}

bool Alive(const std::weak_ptr<bool>& token) {
    auto t = token.lock();
    return t && *t;
}
}  // namespace

// Swallowing the exception lets the coroutine reach its final suspend point, so done() turns true
// and the scheduler frees it like one that finished.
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

// At time 2.0 in frame 100, Wait(0.15f) sets wakeAt to about 2.15 and wakeFrame to 101; the frame
// number keeps Wait(0) from resuming in the same frame. until is cleared since an earlier
// WaitUntil may have left its predicate there.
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

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineId RoutineScheduler::Start(Routine routine, const Component* owner, const AliveToken& ownerAlive) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = nextId_++;
    h.resume();  // runs until its first co_await
    // Finished without suspending: it is not listed, so the returned id matches nothing in Stop.
    if (h.done()) {
        h.destroy();
        return id;
    }
    // While ResumeDue runs, new entries are kept apart, since growing running_ could move the
    // entries it is walking.
    Entry e{id, h, owner, ownerAlive};
    (resuming_ ? started_ : running_).push_back(std::move(e));
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    // Flagged, not destroyed, because a routine may stop itself while its own frame is executing.
    for (auto* list : {&running_, &started_})
        for (auto& e : *list)
            if (e.id == id) e.stopped = true;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto* list : {&running_, &started_})
        for (auto& e : *list)
            if (e.owner == owner) e.stopped = true;
}

void RoutineScheduler::ResumeDue(double now, uint64_t frame) {
    resuming_ = true;
    for (size_t i = 0; i < running_.size(); ++i) {
        Entry& e = running_[i];
        if (e.stopped || !Alive(e.alive)) {
            e.stopped = true;
            continue;
        }
        auto& p = e.handle.promise();
        // A wait that ends within this frame's time counts as over (frames step in floats).
        if (p.wakeAt > now + 1e-6 || p.wakeFrame > frame) continue;
        if (p.until && !p.until()) continue;
        Routine::Handle h = e.handle;
        h.resume();
        if (h.done()) running_[i].stopped = true;
    }
    resuming_ = false;
    std::erase_if(running_, [](Entry& e) {
        if (!e.stopped) return false;
        e.handle.destroy();
        return true;
    });
    // These have already run to a first co_await and are considered for resuming from the next
    // pass on.
    for (auto& e : started_) running_.push_back(std::move(e));
    started_.clear();
}

int RoutineScheduler::RunningCount() const {
    int n = 0;
    for (auto& e : running_) n += !e.stopped;
    return n + static_cast<int>(started_.size());
}

void RoutineScheduler::Clear() {
    for (auto& e : running_) e.handle.destroy();
    for (auto& e : started_) e.handle.destroy();
    running_.clear();
    started_.clear();
}

// The component is the key for StopAllOf, while the object's token decides how long the routine
// may live.
RoutineId Component::StartRoutine(Routine routine) {
    return App::Get().routines().Start(std::move(routine), this, gameObject_->aliveToken());
}
// Stops come from end hooks, which can run when no App is current (the scene manager's destructor
// runs after the App's).
void Component::StopRoutine(RoutineId id) {
    if (App::Exists()) App::Get().routines().Stop(id);
}
void Component::StopAllRoutines() {
    if (App::Exists()) App::Get().routines().StopAllOf(this);
}

}  // namespace engine
