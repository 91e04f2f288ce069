/*
 * Runs the daily reward screen from the user record and sends its two kinds of take. OnEnable
 * turns "day" into a cell and keeps a handle to that cell's highlight, which Update then spins.
 * The plain take goes straight to the server, while the doubled one first goes through AdsManager.
 */
#include "Daily.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "AdsManager.h"
#include "EconomyScreens.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "menu/Menu.h"
#include "net/Json.h"

using engine::GameObject;

void Daily::Awake() {
    // The button actions hold a handle instead of `this`, so a press after the screen is gone does
    // nothing.
    auto self = HandleTo(this);
    economy::Bind(gameObject().FindDeep("TakeBtn"), [self] {
        if (self) self->TakeBtn();
    });
    economy::Bind(gameObject().FindDeep("Take2XBtn"), [self] {
        if (self) self->Take2XBtn();
    });
}

void Daily::OnEnable() {
    const net::Json* user = UserManager::user.get();
    auto day = user ? net::GetInt(*user, "day") : std::nullopt;
    currentDay = day.value_or(0);
    GameObject* days = gameObject().FindDeep("Days");
    int count = days ? static_cast<int>(days->children().size()) : 0;
    // Days count from 0: with seven cells, 0 to 6 are valid and 7 takes this branch. Clearing
    // `target` stops Update from spinning an earlier highlight.
    if (!day || currentDay < 0 || currentDay >= count) {
        spdlog::warn("daily: \"day\" {} names none of the {} day cells; no day is highlighted",
                     user && user->contains("day") ? (*user)["day"].dump() : "(missing)", count);
        target.reset();
        return;
    }
    GameObject* highlight = days->GetChild(currentDay)->GetChild(0);
    if (!highlight) return;
    highlight->SetActive(true);
    target = highlight->handle();
}

void Daily::Update() {
    GameObject* t = target.get();
    if (!t) return;
    // Scaled by frame time, so the speed does not depend on the frame rate: 0.5 s adds 45 degrees.
    rot += kDegreesPerSecond * engine::App::Get().deltaTime();
    t->localRotation = std::fmod(rot, 360.0f);
}

void Daily::TakeBtn() {
    if (SocketManager::Instance) SocketManager::Instance->DailyTake(false);
    if (Menu::Instance) Menu::Instance->OpenScreen(Menu::kMain);
}

void Daily::Take2XBtn() {
    // Nothing is sent here; "daily" tells AdsManager what to pay for once the advert finishes.
    AdsManager::ShowRewardAd("daily");
}

void Daily::Register() {
    engine::templates::RegisterComponent(
        "Daily", [](GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<Daily>();
        });
    engine::templates::DeclareElements("Daily", {"Days", "Days/*", "TakeBtn:button", "Take2XBtn:button"});
}
