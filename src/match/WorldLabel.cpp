/*
 * Projects the target's world position through the main camera and writes the result into the
 * object's own rect in canvas units. Register offers only `offset` to templates, so code has to
 * set `target` before the first Update, or the label destroys itself.
 */
#include "match/WorldLabel.h"

#include "engine/App.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"

void WorldLabel::Update() {
    if (!target) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    // Without a camera the label keeps its last place.
    if (!camera) return;
    engine::Vec2 canvas = engine::ui::CanvasSize();
    // A canvas without height would divide by zero, so 16:9 stands in.
    float aspect = canvas.y > 0.0f ? canvas.x / canvas.y : 16.0f / 9.0f;
    engine::Vec2 vp = camera->WorldToViewport(target->position(), aspect);
    auto& r = gameObject().rect;
    r.anchorMin = r.anchorMax = {0.0f, 0.0f};
    // On a 1920 x 1080 canvas a target at viewport (0.5, 0.5) with the default offset lands at
    // (960, 610).
    r.anchoredPosition = {vp.x * canvas.x + offset.x, vp.y * canvas.y + offset.y};
}

void WorldLabel::Register() {
    engine::templates::RegisterComponent(
        "WorldLabel",
        [](engine::GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& label = o.AddComponent<WorldLabel>();
            if (props.contains("offset")) {
                const auto& v = props["offset"];
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                    error = "\"offset\" must be two numbers of canvas units";
                    return nullptr;
                }
                label.offset = {v[0].get<float>(), v[1].get<float>()};
            }
            return &label;
        });
    engine::templates::DeclareProperties("WorldLabel", {"offset"});
}
