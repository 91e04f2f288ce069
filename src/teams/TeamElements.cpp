/*
 * Finds, fills and wires elements of the team templates, and closes team dialogs. Label and the
 * named Wire first go through Element, which logs a missing name, and then hand the object on to a
 * function that checks for the needed component.
 */
#include "teams/TeamElements.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"

namespace teams {

engine::GameObject* Element(engine::GameObject& root, std::string_view name) {
    engine::GameObject* o = root.FindDeep(name);
    if (!o) spdlog::warn("team screen: \"{}\" has no element \"{}\"", root.name(), name);
    return o;
}

// A null object passes silently because Element has already logged it; a missing name thus gives
// one log line, not two.
engine::Text* LabelOf(engine::GameObject* object) {
    engine::Text* t = object ? object->GetComponent<engine::Text>() : nullptr;
    if (object && !t) spdlog::warn("team screen: \"{}\" is no label", object->name());
    return t;
}

engine::Text* Label(engine::GameObject& root, std::string_view name) {
    return LabelOf(Element(root, name));
}

void SetLabel(engine::GameObject& root, std::string_view name, const std::string& text) {
    if (engine::Text* t = Label(root, name)) t->text = text;
}

void Wire(engine::GameObject& button, std::function<void()> action) {
    auto* b = button.GetComponent<engine::Button>();
    if (!b) {
        spdlog::warn("team screen: \"{}\" is no button", button.name());
        return;
    }
    // Clearing first lets a button be wired again with a new action without the old one still
    // firing.
    b->RemoveAllListeners();
    b->AddListener(std::move(action));
}

void Wire(engine::GameObject& root, std::string_view name, std::function<void()> action) {
    if (engine::GameObject* o = Element(root, name)) Wire(*o, std::move(action));
}

void Notify(std::string_view code) {
    if (Menu::Instance) Menu::Instance->ShowNotification(code);
}

void CloseDialog(engine::GameObject& dialog) {
    // Keeps a second click from starting another close while the first, or the opening, is still
    // moving.
    if (AnimationRunning()) return;
    engine::GameObject* background = dialog.Find("Background");
    engine::GameObject* panel = dialog.Find("Panel");
    // The closing animation needs both parts; without them the dialog is destroyed directly so
    // that it can still be closed.
    if (!background || !panel) {
        engine::GameObject::Destroy(dialog);
        return;
    }
    engine::popup::CloseAndDestroy(dialog, *background, *panel);
}

}  // namespace teams
