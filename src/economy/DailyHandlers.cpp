// The daily reward and the rewarded-advert ticket: their requests, the start of an advert, and the
// "daily" answer.
#include <spdlog/spdlog.h>

#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "economy/AdOverlay.h"
#include "economy/Daily.h"
#include "economy/EconomyComponents.h"
#include "economy/Inventory.h"
#include "economy/Shop.h"
#include "menu/Main.h"
#include "net/Json.h"

// Asks for the reward of the day the user record names. Nothing changes locally here: the new
// balance arrives with the "daily" answer and is stored by OnDaily. Without an id or a numeric
// "day" no request goes out.
void SocketManager::DailyTake(bool x2) {
    auto id = MyId("dailyTake");
    if (!id) return;
    // This dereference needs `user` to be set, which rests on the MyId check before it.
    auto day = net::GetInt(*UserManager::user, "day");
    if (!day) {
        spdlog::warn("connection: \"dailyTake\" not sent: the user record has no numeric \"day\"");
        return;
    }
    net::Json payload = net::Json::object();
    payload["id"] = *id;
    payload["day"] = *day;
    payload["x2"] = x2;
    Send("dailyTake", payload);
}

void SocketManager::EarnTicket() {
    SendMyIdOnly("earnTicket");
}

// HouseAdsService::ReportViewStart calls this once an overlay is up. The user's id goes under
// "myID" here, but under "id" in DailyTake.
void SocketManager::AdViewStart(const std::string& placement) {
    auto id = MyId("adViewStart");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["placement"] = placement;
    payload["myID"] = *id;
    Send("adViewStart", payload);
}

// The value replaces the balance and is not added to it: {"coin": 500} makes "co" 500, whatever it
// was.
void SocketManager::OnDaily(const net::Json& e) {
    EventPayload p("daily", e);
    p.RequireObject();
    // "coin" wins over "ticket"; the one that is read must be a number.
    const char* key = p.Has("coin") ? "coin" : p.Has("ticket") ? "ticket" : nullptr;
    // Called for its check alone: a value that is not a number makes ok() false. The record then
    // takes the raw `e[key]`, which keeps its JSON number type.
    if (key) p.Float(key);
    if (!p.ok()) return;
    if (!key) {
        spdlog::info("server event \"daily\" carries neither \"coin\" nor \"ticket\"; nothing changes");
        return;
    }
    if (!UserManager::user) {
        spdlog::info("server event \"daily\" ignored: no user is signed in");
        return;
    }
    (*UserManager::user)[key[0] == 'c' ? "co" : "ti"] = e[key];
    if (InMenuScene() && Main::Instance) Main::Instance->SetCoinAndTicket();
}

// Has to run before a template holding one of these components is built, such as the one
// HouseAdsService::Show uses.
void RegisterEconomyComponents() {
    Shop::Register();
    Inventory::Register();
    Daily::Register();
    AdOverlay::Register();
    SocketManager::SetHandler("discSelect", &SocketManager::OnDiscSelect);
    SocketManager::SetHandler("discBuy", &SocketManager::OnDiscBuy);
    SocketManager::SetHandler("daily", &SocketManager::OnDaily);
}
