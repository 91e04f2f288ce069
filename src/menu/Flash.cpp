/*
 * Runs an endless coroutine that lights one child, waits, darkens it and picks the next index.
 * Start darkens all children first; with no children the coroutine is not started.
 */
#include "Flash.h"

#include "engine/App.h"
#include "engine/GameObject.h"

using namespace engine;

void Flash::Start() {
    int count = static_cast<int>(gameObject().childCount());
    if (count == 0) return;
    for (int i = 0; i < count; ++i) gameObject().GetChild(static_cast<size_t>(i))->SetActive(false);
    current_ = App::Get().RandomRange(0, count);
    StartRoutine(Cycle());
}

Routine Flash::Cycle() {
    while (true) {
        // Counted anew each round, as children may come or go during the waits.
        int count = static_cast<int>(gameObject().childCount());
        if (count == 0) co_return;
        if (current_ >= count) current_ = 0;
        GameObject* light = gameObject().GetChild(static_cast<size_t>(current_));
        light->SetActive(true);
        co_await Wait(App::Get().RandomRange(0.5f, 1.0f));
        // Looked up again, since the pointer from before the wait may no longer be valid.
        light = gameObject().GetChild(static_cast<size_t>(current_));
        if (light) light->SetActive(false);
        if (count == 1) {
            // One light cannot change: it stays dark as long as it shone, then lights again.
            co_await Wait(App::Get().RandomRange(0.5f, 1.0f));
            continue;
        }
        // Draws until the index differs, which can only end with two or more lights; the single
        // light is handled above for that reason.
        int next = current_;
        while (next == current_) next = App::Get().RandomRange(0, count);
        current_ = next;
    }
}
