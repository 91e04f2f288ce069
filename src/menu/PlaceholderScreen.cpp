#include "PlaceholderScreen.h"

#include <array>
#include <utility>

#include "Menu.h"
#include "PressAnimation.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

// The part before the first dash is looked up, but a miss returns the whole name: "Team-Create"
// becomes "TAKIM", whereas "Foo-Bar" stays "Foo-Bar".
std::string PlaceholderScreen::TitleFor(const std::string& screenName) {
    using Entry = std::pair<std::string_view, std::string_view>;
    static constexpr std::array kTitles = {
        Entry{"Play", "OYNA"},         Entry{"Team", "TAKIM"},         Entry{"Friends", "ARKADAŞLAR"},
        Entry{"Shop", "MAĞAZA"},       Entry{"Inventory", "ENVANTER"}, Entry{"Leagues", "LİGLER"},
        Entry{"Daily", "GÜNLÜK ÖDÜL"},
    };
    std::string_view base = screenName;
    if (auto dash = base.find('-'); dash != std::string_view::npos) base = base.substr(0, dash);
    for (const auto& [name, title] : kTitles)
        if (name == base) return std::string(title);
    return screenName;
}

void PlaceholderScreen::Start() {
    if (GameObject* t = gameObject().FindDeep("titleText"))
        if (Text* text = t->GetComponent<Text>()) text->text = TitleFor(gameObject().name());
    if (GameObject* back = gameObject().FindDeep("BackBtn"))
        if (Button* b = back->GetComponent<Button>()) {
            b->RemoveAllListeners();
            // The handle is resolved at the press, so a button object that no longer exists is not
            // touched.
            b->AddListener([this, h = back->handle()] {
                if (GameObject* btn = h.get()) BackBtn(*btn);
            });
        }
}

void PlaceholderScreen::BackBtn(GameObject& btn) {
    if (AnimationRunning()) return;
    // The callback captures nothing and looks up the menu when the animation ends, so it does not
    // depend on this screen still being there.
    PressAnimation(btn, [] {
        if (Menu::Instance) Menu::Instance->OpenScreen(Menu::kMain);
    });
}

void PlaceholderScreen::Register() {
    templates::RegisterComponent("PlaceholderScreen",
                                 [](GameObject& o, const nlohmann::json&, std::string&) -> Component* {
                                     return &o.AddComponent<PlaceholderScreen>();
                                 });
    templates::DeclareElements("PlaceholderScreen", {"titleText:text", "BackBtn:button"});
}
