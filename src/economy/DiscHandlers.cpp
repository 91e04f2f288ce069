// Buying and selecting disc skins: the requests and the user record's "bd", "co" and "d".
#include <spdlog/spdlog.h>

#include <string>

#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "economy/EconomyScreens.h"
#include "economy/Inventory.h"
#include "economy/Shop.h"
#include "menu/Menu.h"
#include "net/Json.h"
#include "net/LogLimiter.h"

// The number travels as decimal text, 4 as "4", the form in which "bd" and "d" hold discs too. The
// choice takes effect in the record when OnDiscSelect gets the answer.
void SocketManager::DiscSelect(std::int32_t discId) {
    auto id = MyId("discSelect");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["discID"] = std::to_string(discId);
    payload["myID"] = *id;
    Send("discSelect", payload);
}

// No price or balance is checked here; the answer brings the balance left, and OnDiscBuy stores
// it.
void SocketManager::DiscBuy(std::int32_t discId) {
    auto id = MyId("discBuy");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["discID"] = std::to_string(discId);
    payload["myID"] = *id;
    Send("discBuy", payload);
}

// Each check comes before the first write, so a refused answer leaves both "bd" and "co" as they
// were.
void SocketManager::OnDiscBuy(const net::Json& e) {
    EventPayload p("discBuy", e);
    const std::string* disc = p.String("disc");
    auto coin = p.Int("coin");
    if (!p.ok()) return;
    if (!UserManager::user) {
        spdlog::info("server event \"discBuy\" ignored: no user is signed in");
        return;
    }
    // "bd" is split at commas, so the disc must be one plain number: a text like "4,5" would
    // otherwise enter the list as two discs.
    if (!economy::DiscNumber(*disc)) {
        static net::LogLimiter notANumber;
        notANumber.Warn("server event \"discBuy\" ignored: the disc \"{}\" is not a number",
                        net::ForLog(*disc));
        return;
    }
    net::Json& user = *UserManager::user;
    const std::string* owned = net::GetString(user, "bd");
    std::string bd = owned ? *owned : std::string();
    // A disc the list holds already (the same answer twice) is not added again.
    std::string entry = *disc + ',';
    // Matches whole entries, at the start or after a comma. With "5," and the list "15," neither
    // test hits and the list becomes "15,5,"; a second such answer finds ",5," and adds nothing.
    if (!(bd.starts_with(entry) || bd.find(',' + entry) != std::string::npos)) bd += entry;
    user["bd"] = std::move(bd);
    // Stored even when the disc was already in the list, since "coin" is the balance itself and
    // not a change to it.
    user["co"] = *coin;
    if (Menu::ScreenShowing("Shop") && Shop::Instance) {
        Shop::Instance->SetCoinAndTicket();
        Shop::Instance->SetDiscs();
    }
}

void SocketManager::OnDiscSelect(const net::Json& e) {
    EventPayload p("discSelect", e);
    const std::string* disc = p.String("disc");
    if (!p.ok()) return;
    if (!UserManager::user) {
        spdlog::info("server event \"discSelect\" ignored: no user is signed in");
        return;
    }
    (*UserManager::user)["d"] = *disc;
    if (Menu::ScreenShowing("Inventory") && Inventory::Instance) Inventory::Instance->RefreshDiscs();
}
