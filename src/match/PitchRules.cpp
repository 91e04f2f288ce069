#include "match/PitchRules.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

engine::Handle<PitchRules> FindIn(engine::GameObject& o) {
    for (const auto& c : o.components())
        if (auto* rules = dynamic_cast<PitchRules*>(c.get())) return o.HandleOf(rules);
    for (const auto& child : o.children())
        if (auto found = FindIn(*child)) return found;
    return {};
}

}  // namespace

engine::Handle<PitchRules> PitchRules::Of(const engine::GameObject& object) {
    // A scene has a handful of roots and one controller, on its camera; the bodies look it up once, on
    // their first frame.
    const engine::Scene* scene = object.scene();
    if (!scene) return {};
    for (const auto& root : scene->roots())
        if (auto found = FindIn(*root)) return found;
    return {};
}
