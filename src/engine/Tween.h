#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Ease.h"
#include "Handle.h"
#include "Math.h"

namespace engine {

class GameObject;

using TweenId = uint64_t;

// How a looping tween repeats: from the start again (Restart, the "clamp" loop) or back and forth (Yoyo).
enum class LoopType { Restart, Yoyo };

// An animation of one value over time, driven by the frame loop on the main thread. Create one on a
// target, configure it with Set..., attach callbacks with On..., control it with Kill:
//
//   Tween::Fade(background, 0.5f, 0.3f)
//       .Then(Tween::Scale(panel, {1, 1}, 0.3f).SetEase(Ease::OutBack))
//       .OnComplete([this] { WireButtons(); });
//
// A tween dies with its target (and with its link object, if set), and so do the tweens chained behind
// it, which would otherwise wait for it forever. The reference returned by the factories is valid
// until the tween completes or is killed; keep its id() to reach it later.
class Tween {
  public:
    static Tween& Scale(GameObject& target, Vec2 to, float duration);
    static Tween& AnchoredMove(GameObject& target, Vec2 to, float duration);
    static Tween& Rotate(GameObject& target, float toDegrees, float duration);
    // Alpha of the target's Image or Text colour.
    static Tween& Fade(GameObject& target, float toAlpha, float duration);
    // A value from `from` to `to`, handed to `onUpdate` on every update.
    static Tween& Value(float from, float to, float duration, std::function<void(float)> onUpdate);

    Tween& SetEase(Ease ease);
    // Repeats: loops = total number of cycles, -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Kills the tween when `owner` is destroyed.
    Tween& SetLink(GameObject& owner);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    // Holds `next` back until this tween completes; returns `next` so a chain reads in order.
    Tween& Then(Tween& next);
    // Changes the end value of a running tween (one-dimensional tweens: Rotate, Fade, Value).
    Tween& ChangeEndValue(float to);

    TweenId id() const { return id_; }
    // Stops the tween and the tweens chained behind it by Then (no callback of theirs runs). With
    // `complete`, it jumps to its end value and completes instead, and the chain goes on.
    void Kill(bool complete = false);

    // The running tween with this id, or nullptr.
    static Tween* Find(TweenId id);
    // Kills every tween on or linked to `target` as Kill(complete) does; returns how many.
    static int Kill(GameObject& target, bool complete = false);
    // Tweens that are playing, waiting for a delay or held back by Then.
    static int RunningCount();
    static void KillAll();

    enum class Kind { Scale, AnchoredMove, Rotate, Fade, Value };
    ~Tween();

  private:
    Tween(Kind kind, float duration);
    static Tween& Add(std::unique_ptr<Tween> tween);
    void Begin();  // captures the start value
    void Apply(float eased);
    bool TargetGone() const;
    bool Advance(float dt);  // false once finished
    // Ends the tween as a completion: releases the tween chained behind it, then runs the callback.
    void Finish();
    // Ends the tween and the held tweens chained behind it, without callbacks.
    void Abandon();

    Kind kind_;
    TweenId id_ = 0;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    float delay_ = 0.0f;
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool begun_ = false;
    bool held_ = false;  // waiting for a predecessor
    bool killed_ = false;

    Handle<GameObject> target_;
    bool hasTarget_ = false;
    Handle<GameObject> link_;
    bool hasLink_ = false;
    Vec2 from_, to_;
    std::function<void(float)> valueSetter_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
    TweenId next_ = 0;

    friend class TweenManager;
};

// The tweens of one App (App::tweens()), advanced by its frame loop after the updates. The static
// calls of Tween work on the running App's tweens, so each App starts with none.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween* Find(TweenId id) const;
    int Kill(GameObject& target, bool complete = false);
    int RunningCount() const;
    void KillAll();
    // Advances every tween by dt seconds; called by the frame loop.
    void UpdateAll(float dt);

  private:
    friend class Tween;
    Tween& Add(std::unique_ptr<Tween> tween);

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;  // created while UpdateAll runs
    TweenId nextId_ = 1;
    bool updating_ = false;
};

}  // namespace engine
