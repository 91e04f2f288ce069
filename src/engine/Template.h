#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Component;

// Makes a component of a registered type on an object from its description in a template:
// {"type": "Loading", ...properties}. Returns nullptr (with `error`) when the properties are bad.
// Properties read with a PropertyReader count as known; a key nothing reads is an error.
using ComponentFactory =
    std::function<Component*(GameObject& object, const nlohmann::json& props, std::string& error)>;

// Turns template and scene descriptions into object trees.
//
// An object: {"name", "active", "rect": {"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size"} or a
// preset name, "position": [x, y] (world), "rotation", "scale", "image": {...}, "text": {...},
// "button": {...}, "input": {...}, "scroll": {...}, "scrollbar": {...}, "layout": {...}, "canvas": {...},
// "camera": {...}, "sprite": {...}, "audio": {...}, "joystick": {...}, "components": [{"type": ...}],
// "children": [...], "include": "<template name>", "overrides": {...}}. Any other key is an error.
//
// "include" builds the named template first and lays the element's own keys over it (children and
// components are added after the template's). A template's root may hold "values": named values with
// their defaults, used anywhere in the template as a text "$name"; "overrides" at an include gives some of
// them other values for that one instance.
namespace templates {

void RegisterComponent(const std::string& type, ComponentFactory factory);
bool IsRegistered(std::string_view type);
// Keys of `type`'s properties that its factory reads by hand rather than with a PropertyReader.
void DeclareProperties(const std::string& type, std::vector<std::string> keys);

// Builds a detached tree from a description; nullptr with `error` naming the element on failure. An error
// inside an included template starts with that template's file ("templates/PrePlaySlot.json: ").
std::unique_ptr<GameObject> Build(const nlohmann::json& description, std::string& error);
// Builds template `name` of the loaded resources; errors start with its file ("templates/Main.json: ").
std::unique_ptr<GameObject> BuildTemplate(std::string_view name, std::string& error);
// Creates template `name` under `parent` (brought to life there) and names it after the template.
// nullptr with a logged error when the template is unknown or bad.
GameObject* Instantiate(std::string_view name, GameObject& parent);
// Checks a description without building it (sprites, clips, component types, templates included).
bool Validate(const nlohmann::json& description, std::string& error);
// Registers the engine's own component types (Image, Text, Button, ...); called by App.
void RegisterEngineComponents();

// Where a component's code looks for the elements it declares.
struct LookIn {
    enum class Place { Object, Scene, Template };
    Place place = Place::Object;  // below the object carrying the component
    std::string templateName;     // for Place::Template
};
// In the scene that holds the component, from its roots ("Canvas//timerText").
LookIn InScene();
// In template `name`, which the component's code builds.
LookIn InTemplate(std::string name);

// Declares the elements that component `type`'s code finds by name; repeated declarations add up. Each is
// "path" or "path:kind":
//   path: "coinText" is found at any depth below (as FindDeep does), "/Panel" is a child (as Find does),
//         "a/b" is a child b of a, "a//b" is b at any depth below a, "*" is every child, "." is the object
//         itself. Each name must be there once. A final "?" marks an element the code can do without: it
//         is checked only when present.
//   kind: the component the code takes from it, named as templates name it ("text", "button", "graphic"
//         for an image or a text, or a registered type such as "Ball").
void DeclareElements(const std::string& type, std::vector<std::string> elements, LookIn where = {});
// Checks every template and scene of the loaded resources against the declared elements, and that each
// declaring type is carried by some template or scene; false with one line per fault in `report`.
bool CheckDeclaredElements(std::string& report);

}  // namespace templates
}  // namespace engine
