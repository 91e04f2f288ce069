/*
 * Builds both animations as two tween stages run one after the other, 0.3 seconds each, so opening
 * or closing takes 0.6 seconds.
 */
#include "Popup.h"

#include "../GameObject.h"
#include "../Tween.h"

namespace engine::popup {

void Open(GameObject& owner, GameObject& background, GameObject& panel, std::function<void()> onOpen) {
    Tween::Fade(background, kDimAlpha, kSeconds)
        .SetLink(owner)
        .Then(Tween::Scale(panel, {1.0f, 1.0f}, kSeconds).SetEase(Ease::OutBack).SetLink(owner))
        .OnComplete([alive = owner.handle(), onOpen = std::move(onOpen)] {
            // The handle is tested before the callback, which may rely on `owner` still existing.
            if (alive && onOpen) onOpen();
        });
}

void Close(GameObject& owner, GameObject& background, GameObject& panel, std::function<void()> onClosed) {
    Tween::Scale(panel, {0.0f, 0.0f}, kSeconds)
        .SetEase(Ease::InBack)
        .SetLink(owner)
        .Then(Tween::Fade(background, 0.0f, kSeconds).SetLink(owner))
        .OnComplete([alive = owner.handle(), onClosed = std::move(onClosed)] {
            if (alive && onClosed) onClosed();
        });
}

void CloseAndDestroy(GameObject& owner, GameObject& background, GameObject& panel) {
    // Captures a handle instead of the reference, because `owner` may be destroyed by other code
    // during the animation.
    Close(owner, background, panel, [alive = owner.handle()] {
        if (GameObject* o = alive.get()) GameObject::Destroy(o);
    });
}

}  // namespace engine::popup
