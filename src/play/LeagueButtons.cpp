// The play screen's three league buttons. Each opens the leagues screen (menu screen 8) in user mode with
// one of its panels showing. That screen belongs to a folder above this one, so it is reached through the
// menu's screen table and the names of its panels; it reads its mode from its name on its first frame.
#include <array>
#include <string_view>

#include "Play.h"
#include "engine/GameObject.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"

using engine::GameObject;

namespace {

constexpr std::array<std::string_view, 3> kPanels = {"MyLeaguePanel", "AllLeaguePanel", "GiftPanel"};

void OpenLeagues(std::string_view panel) {
    if (AnimationRunning() || !Menu::Instance) return;
    GameObject* screen = Menu::Instance->OpenScreen(Menu::kLeagues);
    if (!screen) return;
    // Before the screen's first frame, which reads the mode from the name.
    screen->SetName(screen->name() + "-Play");
    for (std::string_view name : kPanels)
        if (GameObject* p = screen->Find(name)) p->SetActive(name == panel);
}

}  // namespace

void Play::MyLeagueBtn() {
    OpenLeagues("MyLeaguePanel");
}

void Play::AllLeagueBtn() {
    OpenLeagues("AllLeaguePanel");
}

void Play::GiftsBtn() {
    OpenLeagues("GiftPanel");
}
