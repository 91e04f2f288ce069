/*
 * Connects the menu's component types to templates: three register themselves, the other two share
 * one generic factory.
 */
#include "MenuComponents.h"

#include "Flash.h"
#include "LightGroup.h"
#include "Main.h"
#include "Menu.h"
#include "Settings.h"
#include "engine/GameObject.h"
#include "engine/Template.h"

namespace {
// For types that take no template properties: the JSON is ignored and the error string stays
// untouched.
template <class T>
void RegisterPlain(const char* type) {
    engine::templates::RegisterComponent(
        type, [](engine::GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<T>();
        });
}
}  // namespace

void RegisterMenuComponents() {
    Menu::Register();
    Main::Register();
    Settings::Register();
    RegisterPlain<Flash>("Flash");
    RegisterPlain<LightGroup>("LightGroup");
}
