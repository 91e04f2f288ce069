#pragma once

#include <functional>

namespace engine {
class GameObject;
}

// The game's one pop-up animation, for every pop-up and dialog.
namespace engine::popup {

constexpr float kDimAlpha = 0.5f;  // alpha of an open pop-up's dimming background
constexpr float kSeconds = 0.3f;   // each stage of opening and closing

// Opens a pop-up: fades `background` to kDimAlpha, then scales `panel` to full size (out-back);
// `onOpen` runs once it is open, which is when a pop-up's buttons get their actions. The tweens are
// linked to `owner` (the pop-up's root), so they die with it and `onOpen` never runs after it is gone.
void Open(GameObject& owner, GameObject& background, GameObject& panel, std::function<void()> onOpen = {});

// Closes it: scales `panel` to zero (in-back), fades `background` out, then `onClosed` (while `owner`
// still lives). Linked to `owner` like Open.
void Close(GameObject& owner, GameObject& background, GameObject& panel, std::function<void()> onClosed);

// Close, then destroy `owner`.
void CloseAndDestroy(GameObject& owner, GameObject& background, GameObject& panel);

}  // namespace engine::popup
