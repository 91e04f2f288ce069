#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Handle.h"
#include "Routine.h"

namespace engine {

class Component;

// The running routines of one App (App::routines()), resumed by its frame loop after the updates.
// Component::StartRoutine reaches the running App's scheduler, so each App starts with none.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();  // destroys the frames of the routines still running
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine until its first co_await; it is dropped once `ownerAlive` reads false.
    RoutineId Start(Routine routine, const Component* owner, const AliveToken& ownerAlive);
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    // Resumes every routine whose wait is over at game time `now` (seconds) and frame `frame`;
    // drops those whose owner died.
    void ResumeDue(double now, uint64_t frame);
    int RunningCount() const;
    void Clear();

  private:
    struct Entry {
        RoutineId id;
        Routine::Handle handle;
        const Component* owner;
        std::weak_ptr<bool> alive;
        bool stopped = false;
    };
    std::vector<Entry> running_;
    std::vector<Entry> started_;  // started while ResumeDue runs
    bool resuming_ = false;
    RoutineId nextId_ = 1;
};

}  // namespace engine
