/*
 * Turns the object by elapsed time and shows or hides its image through alpha.
 */
#include "SearchingSpinner.h"

#include <cmath>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

void SearchingSpinner::Update() {
    engine::GameObject& o = gameObject();
    // At -240 degrees per second, half a second adds -120. The remainder keeps its sign and stays
    // within one turn.
    o.localRotation = std::fmod(o.localRotation + degreesPerSecond * engine::App::Get().deltaTime(), 360.0f);
    if (!onlyOver) return;
    auto* own = o.GetComponent<engine::Image>();
    auto* under = o.parent() ? o.parent()->GetComponent<engine::Image>() : nullptr;
    if (own && under) own->color.a = under->sprite == onlyOver ? 1.0f : 0.0f;
}
