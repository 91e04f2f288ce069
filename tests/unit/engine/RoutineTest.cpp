/*
 * Checks how a component's coroutine runs: started through its owner, carried on by the engine's
 * frames, and dropped when the owner is destroyed or the routine is stopped. The tests follow it
 * through Blinker's step count and the scheduler's count of running routines.
 */
#include "EngineFixture.h"
#include "engine/RoutineScheduler.h"

using namespace engine;

namespace {
struct Blinker : Component {
    int steps = 0;
    bool finished = false;
    Routine Blink(float wait) {
        for (int i = 0; i < 3; ++i) {
            ++steps;
            co_await Wait(wait);
        }
        // Reached after the third wait, not the third step: with waits of 0.4 s the last step
        // falls at 0.8 s and this at 1.2 s.
        finished = true;
    }
};
}  // namespace

TEST_F(EngineTest, RoutineRunsToItsFirstWaitAtOnceAndResumesAfterTheWait) {
    auto& b = canvas().CreateChild("Lights").AddComponent<Blinker>();
    b.StartRoutine(b.Blink(0.4f));
    EXPECT_EQ(b.steps, 1);
    RunFor(0.38);
    EXPECT_EQ(b.steps, 1);
    RunFor(0.02);
    EXPECT_EQ(b.steps, 2);
    RunFor(0.8);
    EXPECT_TRUE(b.finished);
    EXPECT_EQ(app->routines().RunningCount(), 0);
}

TEST_F(EngineTest, RoutineIsCancelledWhenItsObjectIsDestroyedOrStopped) {
    GameObject& o = canvas().CreateChild("Lights");
    auto& b = o.AddComponent<Blinker>();
    b.StartRoutine(b.Blink(0.1f));
    GameObject::Destroy(o);
    RunFor(0.5);
    EXPECT_EQ(app->routines().RunningCount(), 0);

    auto& c = canvas().CreateChild("Other").AddComponent<Blinker>();
    RoutineId id = c.StartRoutine(c.Blink(0.1f));
    c.StopRoutine(id);
    RunFor(0.5);
    EXPECT_EQ(c.steps, 1);
    EXPECT_FALSE(c.finished);
}
