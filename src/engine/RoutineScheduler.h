#pragma once

#include "Handle.h"
#include "Routine.h"

namespace engine {

class Component;

// The running routines of the application, resumed by the frame loop after the updates.
namespace routines {
RoutineId Start(Routine routine, Component* owner, const AliveToken& ownerAlive);
void Stop(RoutineId id);
void StopAllOf(const Component* owner);
// Resumes every routine whose wait is over at game time `now`; drops those whose owner died.
void ResumeDue(double now);
int RunningCount();
void Clear();
}  // namespace routines

}  // namespace engine
