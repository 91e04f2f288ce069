/*
 * Animates scale, position, rotation, alpha or a plain value over time. The static calls on Tween
 * build a tween and hand it to the running App's TweenManager, which owns it and returns a
 * reference for chaining settings. UpdateAll then steps the tweens once per call, and a tween
 * reads its start value at its first real step, not at creation. Ending a tween sets killed_; the
 * object stays in its list until the end of the next UpdateAll or until KillAll, so that callbacks
 * can end or start tweens during a pass.
 */
#include "Tween.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "App.h"
#include "GameObject.h"
#include "ui/Graphic.h"

namespace engine {

namespace {
Graphic* GraphicOf(GameObject& o) {
    return o.GetComponent<Graphic>();
}
// The static calls reach the tweens of the running App.
TweenManager& Tweens() {
    return App::Get().tweens();
}
}  // namespace

// A negative duration becomes zero, and such a tween reaches its end value on its first step.
Tween::Tween(Kind kind, float duration) : kind_(kind), duration_(std::max(0.0f, duration)) {}
Tween::~Tween() = default;

Tween& Tween::Add(std::unique_ptr<Tween> tween) {
    return Tweens().Add(std::move(tween));
}

Tween& Tween::Scale(GameObject& target, Vec2 to, float duration) {
    auto t = std::unique_ptr<Tween>(new Tween(Kind::Scale, duration));
    t->target_ = target.handle();
    // Tells a tween whose target has been destroyed from one that never had a target; TargetGone
    // needs the difference.
    t->hasTarget_ = true;
    t->to_ = to;
    return Add(std::move(t));
}

Tween& Tween::AnchoredMove(GameObject& target, Vec2 to, float duration) {
    auto t = std::unique_ptr<Tween>(new Tween(Kind::AnchoredMove, duration));
    t->target_ = target.handle();
    t->hasTarget_ = true;
    t->to_ = to;
    return Add(std::move(t));
}

Tween& Tween::Rotate(GameObject& target, float toDegrees, float duration) {
    auto t = std::unique_ptr<Tween>(new Tween(Kind::Rotate, duration));
    t->target_ = target.handle();
    t->hasTarget_ = true;
    // Single-number kinds keep their value in x and leave y at zero.
    t->to_ = {toDegrees, 0};
    return Add(std::move(t));
}

Tween& Tween::Fade(GameObject& target, float toAlpha, float duration) {
    auto t = std::unique_ptr<Tween>(new Tween(Kind::Fade, duration));
    t->target_ = target.handle();
    t->hasTarget_ = true;
    t->to_ = {toAlpha, 0};
    return Add(std::move(t));
}

// Has no target, so destroying an object ends it only if SetLink ties it to that object.
Tween& Tween::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    auto t = std::unique_ptr<Tween>(new Tween(Kind::Value, duration));
    t->from_ = {from, 0};
    t->to_ = {to, 0};
    t->valueSetter_ = std::move(onUpdate);
    return Add(std::move(t));
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Zero counts as one cycle; a negative count repeats until the tween is killed.
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLink(GameObject& owner) {
    link_ = owner.handle();
    hasLink_ = true;
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}
// Returns `next`, not this tween, so a.Then(b).Then(c) runs a, b, c in order. The follower is kept
// by id because it may be gone by the time this one finishes.
Tween& Tween::Then(Tween& next) {
    next.held_ = true;
    next_ = next.id_;
    return next;
}
// from_ stays as it was, so a running tween jumps to the new line: going from 0 to 10 at eased
// progress 0.5 it stands at 5, and after a change to 20 the same progress gives 10.
Tween& Tween::ChangeEndValue(float to) {
    to_.x = to;
    return *this;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !TargetGone()) {
        // An even yoyo count ends on from_, which must have been read from the target first.
        if (!begun_) Begin();
        // Yoyo with 2 loops ends back at the start (0), with 3 at the end value (1).
        float end = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0 ? 0.0f : 1.0f;
        Apply(Evaluate(ease_, end));
        Finish();
        return;
    }
    Abandon();
}

void Tween::Finish() {
    // Set before the callback runs, so a Kill from inside it returns at once instead of finishing
    // the tween twice.
    killed_ = true;
    if (next_)
        if (Tween* n = Find(next_)) n->held_ = false;
    if (onComplete_) {
        // Moved to a local because the callback may call KillAll, which can destroy this tween
        // while the callback is still running.
        auto cb = std::move(onComplete_);
        cb();
    }
}

void Tween::Abandon() {
    // The tweens held back behind this one would wait forever: they go too, without their callbacks.
    for (Tween* t = this; t && !t->killed_;) {
        t->killed_ = true;
        Tween* n = t->next_ ? Find(t->next_) : nullptr;
        t = n && n->held_ ? n : nullptr;
    }
}

// The queries and kills read as "none" with no App: end hooks can run when none is current.
Tween* Tween::Find(TweenId id) {
    return App::Exists() ? Tweens().Find(id) : nullptr;
}
int Tween::Kill(GameObject& target, bool complete) {
    return App::Exists() ? Tweens().Kill(target, complete) : 0;
}
int Tween::RunningCount() {
    return App::Exists() ? Tweens().RunningCount() : 0;
}
void Tween::KillAll() {
    if (App::Exists()) Tweens().KillAll();
}

bool Tween::TargetGone() const {
    return (hasTarget_ && !target_) || (hasLink_ && !link_);
}

// Reading the start this late lets a follower begin from where the tween before it left the
// object.
void Tween::Begin() {
    begun_ = true;
    if (!hasTarget_) return;
    GameObject* o = target_.get();
    if (!o) return;
    switch (kind_) {
        case Kind::Scale:
            from_ = o->localScale;
            break;
        case Kind::AnchoredMove:
            from_ = o->rect.anchoredPosition;
            break;
        case Kind::Rotate:
            from_ = {o->localRotation, 0};
            break;
        case Kind::Fade:
            if (auto* g = GraphicOf(*o)) from_ = {g->color.a, 0};
            break;
        case Kind::Value:
            break;
    }
}

void Tween::Apply(float e) {
    Vec2 v = from_ + (to_ - from_) * e;
    if (kind_ == Kind::Value) {
        if (valueSetter_) valueSetter_(v.x);
        return;
    }
    GameObject* o = target_.get();
    if (!o) return;
    switch (kind_) {
        case Kind::Scale:
            o->localScale = v;
            break;
        case Kind::AnchoredMove:
            o->rect.anchoredPosition = v;
            break;
        case Kind::Rotate:
            o->localRotation = v.x;
            break;
        case Kind::Fade:
            if (auto* g = GraphicOf(*o)) g->color.a = v.x;
            break;
        case Kind::Value:
            break;
    }
}

// Advances by dt; returns false when the tween has finished (completion callback already run).
bool Tween::Advance(float dt) {
    if (held_) return true;
    if (delay_ > 0.0f) {
        delay_ -= dt;
        if (delay_ > 0.0f) return true;
        // The part of the step left after the delay goes to the animation: a delay of 0.1 with a
        // step of 0.25 leaves 0.15.
        dt = -delay_;
        delay_ = 0.0f;
    }
    if (!begun_) Begin();
    elapsed_ += dt;
    // One step may cover several cycles. With duration 1, 4 loops and elapsed_ at 2.5, two passes
    // each apply a cycle's end and take off 1, then the remaining 0.5 is applied as progress in
    // the third cycle.
    while (true) {
        // Frames step in floats: a cycle that is within a microsecond of its end has ended.
        float t = duration_ > 0.0f ? (elapsed_ >= duration_ - 1e-5f ? 1.0f : elapsed_ / duration_) : 1.0f;
        bool backwards = loopType_ == LoopType::Yoyo && (loopsDone_ % 2 == 1);
        Apply(Evaluate(ease_, backwards ? 1.0f - t : t));
        if (t < 1.0f) break;
        // One cycle finished.
        ++loopsDone_;
        if (loops_ > 0 && loopsDone_ >= loops_) {
            if (onUpdate_) onUpdate_();
            // The caller runs Finish on false, so the last onUpdate_ comes before onComplete_.
            return false;
        }
        elapsed_ -= duration_;
        if (duration_ <= 0.0f) {
            if (loops_ < 0) break;  // an endless zero-length loop cannot catch up
            continue;
        }
        if (elapsed_ < duration_) {
            float t2 = elapsed_ / duration_;
            bool back2 = loopType_ == LoopType::Yoyo && (loopsDone_ % 2 == 1);
            Apply(Evaluate(ease_, back2 ? 1.0f - t2 : t2));
            break;
        }
    }
    if (onUpdate_) onUpdate_();
    return true;
}

// ---- TweenManager

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// During UpdateAll new tweens wait in added_, so tweens_ does not grow under the loop and they
// take their first step in the next pass. The returned reference survives list growth, but not the
// tween's removal.
Tween& TweenManager::Add(std::unique_ptr<Tween> tween) {
    tween->id_ = nextId_++;
    Tween& ref = *tween;
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
    return ref;
}

Tween* TweenManager::Find(TweenId id) const {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->id_ == id && !t->killed_) return t.get();
    return nullptr;
}

// Matches on target or link. Without `complete`, killing the head of a chain also takes its held
// followers, which are then skipped here: a chain of three on one target counts as 1.
int TweenManager::Kill(GameObject& target, bool complete) {
    int n = 0;
    GameObject* p = &target;
    // By index: completion callbacks may start tweens.
    for (auto* list : {&tweens_, &added_})
        for (size_t i = 0; i < list->size(); ++i) {
            Tween* t = (*list)[i].get();
            if (t->killed_) continue;
            if ((t->hasTarget_ && t->target_.get() == p) || (t->hasLink_ && t->link_.get() == p)) {
                t->Kill(complete);
                ++n;
            }
        }
    return n;
}

// Delayed and held tweens count as running too.
int TweenManager::RunningCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->killed_ && !t->TargetGone()) ++n;
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->killed_ = true;
    for (auto& t : added_) t->killed_ = true;
    // In the middle of an update the tweens are only marked, since UpdateAll is still walking the
    // list and may be inside one of them.
    if (!updating_) {
        tweens_.clear();
        added_.clear();
    }
}

void TweenManager::UpdateAll(float dt) {
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_) continue;
        if (t->TargetGone()) {
            t->Abandon();
            continue;
        }
        // Finish releases the follower at once; if it sits later in the list, it takes its first
        // step in this same pass.
        if (!t->Advance(dt)) t->Finish();
    }
    updating_ = false;
    std::erase_if(tweens_, [](auto& t) { return t->killed_; });
    for (auto& t : added_)
        if (!t->killed_) tweens_.push_back(std::move(t));
    added_.clear();
}

}  // namespace engine
