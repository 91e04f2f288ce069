/*
 * Keeps the one ScreenHooks object through which connection code reaches the menu's screens.
 */
#include "connection/ScreenHooks.h"

#include "engine/App.h"

namespace {

std::unique_ptr<ScreenHooks>& Installed() {
    static std::unique_ptr<ScreenHooks> hooks = std::make_unique<ScreenHooks>();
    return hooks;
}

}  // namespace

ScreenHooks& Screens() {
    return *Installed();
}

void InstallScreenHooks(std::unique_ptr<ScreenHooks> hooks) {
    // The holder is never left null, so Screens() can dereference it unchecked. The previous set
    // is destroyed, so do not keep references from Screens().
    Installed() = hooks ? std::move(hooks) : std::make_unique<ScreenHooks>();
}

bool InMenuScene() {
    return engine::App::Exists() && engine::App::Get().scenes().activeName() == "Menu";
}

bool ScreenShowing(std::string_view name) {
    return InMenuScene() && Screens().CurrentScreenName() == name;
}
