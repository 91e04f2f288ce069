#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

// Identifies a running routine; 0 is none.
using RoutineId = uint64_t;

// A delayed routine written as a C++20 coroutine:
//
//   Routine Blink() {
//       for (int i = 0; i < 10; ++i) { marker.SetActive(i % 2 == 0); co_await Wait(0.15f); }
//   }
//
// It is started by Component::StartRoutine, runs until its first co_await at once, and is resumed by
// the engine's frame loop on the main thread. It is cancelled (its frame destroyed) when its owner
// component's object is destroyed.
class Routine {
  public:
    struct promise_type {
        double wakeAt = 0.0;          // game time (seconds) before which it stays asleep
        uint64_t wakeFrame = 0;       // frame before which it stays asleep (never the frame it waited in)
        std::function<bool()> until;  // optional: stays asleep while this returns false
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_ = nullptr;
};

// co_await Wait(seconds): resume after that much game time (0 = the next frame).
struct Wait {
    float seconds;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitUntil(predicate): resume on the first frame on which the predicate is true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
