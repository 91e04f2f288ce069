#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

// What the training and the online match controllers share about showing the pitch: finding the
// canvas elements, the camera that follows the ball, the arrow toward an off-screen disc, the goal
// banner, the sound preferences and the left- or right-handed controls.
namespace pitchview {

// The component T on `o` as a handle; none when `o` is null or has none.
template <class T>
engine::Handle<T> HandleOn(engine::GameObject* o) {
    if (!o) return {};
    T* c = o->GetComponent<T>();
    return c ? o->HandleOf(c) : engine::Handle<T>{};
}

// The first element of that name on the scene's canvas.
engine::GameObject* CanvasObject(const char* name);

// Moves the camera object a frame's step toward `target`, kept within ±`bound`.
void FollowBall(engine::GameObject& camera, engine::Vec2 target, engine::Vec2 bound);

// While the disc at `disc` is off the screen, shows `arrow` (if any) and turns the ball so that its up
// direction, with the arrow on it, points from the ball to the disc; hides the arrow otherwise.
void PointArrow(const engine::Camera& camera, engine::Vec2 disc, engine::GameObject& ball,
                engine::GameObject* arrow);

// The goal banner: in with a spring, a 0.6 s look, out to the left; `done` runs when it has left,
// 2.6 s after the start (also when the scene has no banner). Tweens die with `link`.
void PlayGoalBanner(engine::GameObject* banner, engine::GameObject& link, std::function<void()> done);
// Stops the banner and puts it back where it waits, off the screen to the right.
void ResetGoalBanner(engine::GameObject* banner);

// Mutes the music (on the main camera) and `general` as the preferences say.
void ApplySoundPrefs(engine::AudioSource* general);

// Puts the joystick and the shoot buttons in the corners the "control" preference asks for.
void PlaceControls(engine::GameObject* joystick, engine::GameObject* shootButtons);

}  // namespace pitchview
