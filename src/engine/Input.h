#pragma once

#include <string>

#include "Math.h"

namespace engine {

// Keys the game reads.
enum class Key { Space, Escape, Up, Down, Left, Right, W, A, S, D, Backspace, Enter, Tab, Count };

// The input of the current frame, filled by the backend (or the control interface) before updates.
class Input {
  public:
    bool GetKey(Key k) const { return down_[static_cast<int>(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[static_cast<int>(k)]; }
    // The press of `k` in this frame has been acted on: nothing after this in the frame sees it, so one
    // press of the back key closes one thing.
    void TakeKeyDown(Key k) { pressed_[static_cast<int>(k)] = false; }

    // Direction of the arrow keys / WASD, each axis -1..1.
    Vec2 KeyboardDirection() const;

    // Called by backends and the control interface.
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void BeginFrame();  // the keys that went down since the last frame count for this one

  private:
    bool down_[static_cast<int>(Key::Count)]{};
    bool pressed_[static_cast<int>(Key::Count)]{};
    bool pending_[static_cast<int>(Key::Count)]{};  // went down since the last frame began
};

}  // namespace engine
