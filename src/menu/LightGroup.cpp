#include "LightGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"

using namespace engine;

void LightGroup::OnEnable() {
    size_t n = gameObject().childCount();
    start_.assign(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        GameObject* light = gameObject().GetChild(i);
        light->localRotation += (i % 2 == 0) ? -kHalfSwing : kHalfSwing;
        start_[i] = light->localRotation;
    }
    elapsed_ = 0.0f;
}

void LightGroup::Update() {
    // Two sweeps make one period; wrapping keeps the float precise however long the menu stays open.
    elapsed_ = std::fmod(elapsed_ + App::Get().deltaTime(), 2.0f * kSwingTime);
    // Ping-pong: forward on even sweeps, back on odd ones, with the menu's usual out-quad easing.
    float sweeps = elapsed_ / kSwingTime;
    int sweep = static_cast<int>(std::floor(sweeps));
    float t = sweeps - static_cast<float>(sweep);
    float e = Evaluate(Ease::OutQuad, (sweep % 2 == 0) ? t : 1.0f - t);
    size_t n = std::min(start_.size(), gameObject().childCount());
    for (size_t i = 0; i < n; ++i) {
        float swing = (i % 2 == 0) ? 2.0f * kHalfSwing : -2.0f * kHalfSwing;
        gameObject().GetChild(i)->localRotation = start_[i] + swing * e;
    }
}
