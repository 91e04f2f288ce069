/*
 * Two tweens work together: an endless rotation about the panel's resting angle, and a value tween
 * that keeps lowering the first one's end value.
 */
#include "ShakeIn.h"

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

using namespace engine;

namespace {
constexpr float kShakeCycle = 0.2f;  // seconds per swing cycle
constexpr float kDecay = 0.8f;       // seconds until the amplitude reaches 0
}  // namespace

float ShakeInAmplitude() {
    float n = PerlinNoise(9.5f, 0.0f);
    float k = 15.0f * n;
    return 0.06f * k * k;
}

void StartShakeIn(GameObject& panel) {
    float amplitude = ShakeInAmplitude();
    float rest = panel.localRotation;
    Tween& shake = Tween::Rotate(panel, rest + amplitude, kShakeCycle).SetEase(Ease::Shake).SetLoops(-1);
    TweenId shakeId = shake.id();
    Tween::Value(amplitude, 0.0f, kDecay,
                 [shakeId, rest](float a) {
                     // Looked up by id at each step, so a shake that no longer exists is skipped
                     // instead of reached through a stale pointer.
                     if (Tween* t = Tween::Find(shakeId)) t->ChangeEndValue(rest + a);
                 })
        .SetEase(Ease::OutQuad)
        .SetLink(panel);
}
