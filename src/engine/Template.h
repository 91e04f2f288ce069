#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Component;

// Makes a component of a registered type on an object from its description in a template:
// {"type": "Loading", ...properties}. Returns nullptr (with `error`) when the properties are bad.
using ComponentFactory =
    std::function<Component*(GameObject& object, const nlohmann::json& props, std::string& error)>;

// Turns template and scene descriptions into object trees.
//
// An object: {"name", "active", "rect": {"anchorMin", "anchorMax", "pivot", "pos", "size"} or "stretch",
// "position": [x, y] (world), "rotation", "scale", "image": {...}, "text": {...}, "button": {},
// "input": {...}, "scroll": {...}, "layout": {...}, "components": [{"type": ...}], "children": [...],
// "include": "<template name>"}.
namespace templates {

void RegisterComponent(const std::string& type, ComponentFactory factory);
bool IsRegistered(std::string_view type);

// Builds a detached tree from a description; nullptr with `error` naming the element on failure.
std::unique_ptr<GameObject> Build(const nlohmann::json& description, std::string& error);
// Creates template `name` under `parent` (brought to life there) and names it after the template.
// nullptr with a logged error when the template is unknown or bad.
GameObject* Instantiate(std::string_view name, GameObject& parent);
// Checks a description without building it (sprites, clips, component types, templates included).
bool Validate(const nlohmann::json& description, std::string& error);
// Registers the engine's own component types (Image, Text, Button, ...); called by App.
void RegisterEngineComponents();

}  // namespace templates
}  // namespace engine
