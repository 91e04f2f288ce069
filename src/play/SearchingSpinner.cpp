#include "SearchingSpinner.h"

#include <cmath>

#include "engine/App.h"
#include "engine/GameObject.h"

void SearchingSpinner::Update() {
    float& angle = gameObject().localRotation;
    angle = std::fmod(angle + degreesPerSecond * engine::App::Get().deltaTime(), 360.0f);
}
