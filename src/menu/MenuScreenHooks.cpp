/*
 * Passes the connection's requests on to whichever menu screen is live, looking up the static
 * instances at the moment of the call so that no screen pointer is held in between. The settings
 * requests share one lookup that prefers the menu's own pop-up. Installation leaves a hook set of
 * this class, or one derived from it, in place.
 */
#include "MenuScreenHooks.h"

#include "Main.h"
#include "Menu.h"
#include "Settings.h"
#include "engine/GameObject.h"

using engine::GameObject;

namespace {
// The settings pop-up the handlers mean: the menu's pop-up when it is one, else the live settings instance.
Settings* OpenSettings() {
    // A pop-up that carries no Settings component does not end the search; the static instance is
    // still tried.
    if (Menu::Instance)
        if (GameObject* popup = Menu::Instance->popupScreen.get())
            if (auto* s = popup->GetComponent<Settings>()) return s;
    return Settings::Instance;
}
}  // namespace

// An empty string covers both having no menu and having a menu without a current screen.
std::string MenuScreenHooks::CurrentScreenName() const {
    GameObject* screen = Menu::Instance ? Menu::Instance->currentScreen.get() : nullptr;
    return screen ? screen->name() : std::string();
}

std::string MenuScreenHooks::PopupScreenName() const {
    GameObject* popup = Menu::Instance ? Menu::Instance->popupScreen.get() : nullptr;
    return popup ? popup->name() : std::string();
}

void MenuScreenHooks::ShowNotification(const std::string& msg) {
    if (Menu::Instance) Menu::Instance->ShowNotification(msg);
}

void MenuScreenHooks::OpenScreen(int id) {
    if (Menu::Instance) Menu::Instance->OpenScreen(id);
}

void MenuScreenHooks::MainSetCoinAndTicket() {
    if (Main::Instance) Main::Instance->SetCoinAndTicket();
}

void MenuScreenHooks::MainSetWaitingFriendCount() {
    if (Main::Instance) Main::Instance->SetWaitingFriendCount();
}

void MenuScreenHooks::MainSetWaitingTeamCount() {
    if (Main::Instance) Main::Instance->SetWaitingTeamCount();
}

void MenuScreenHooks::SettingsDrawProfile() {
    if (Settings* s = OpenSettings()) s->DrawProfile();
}

void MenuScreenHooks::SettingsShowSigninForm() {
    if (Settings* s = OpenSettings()) s->ProfileSigninBtn();
}

void MenuScreenHooks::CloseSettingsPopup() {
    // Bypasses CloseBtn: no closing animation is played, and a running animation does not hold
    // this back.
    if (Settings* s = OpenSettings()) GameObject::Destroy(s->gameObject());
}

void InstallMenuScreenHooks() {
    // A set that extends the menu's (a screen's own hooks over these) is kept as it is.
    if (!dynamic_cast<MenuScreenHooks*>(&Screens())) InstallScreenHooks(std::make_unique<MenuScreenHooks>());
}
