// League tables: the four requests and their answers, routed to the screen that shows them (the play
// screen's compact table, the leagues screen's two tables). A table for a screen that has been left is
// dropped.
#include <spdlog/spdlog.h>

#include <string>

#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/GameObject.h"
#include "leagues/LeagueComponents.h"
#include "leagues/Leagues.h"
#include "menu/Menu.h"
#include "net/Json.h"
#include "play/Play.h"

namespace {

constexpr const char* kEmptyLeagueText = "Bu ligde kimse yok";

net::Json LeaguePayload(std::int32_t leagueID) {
    net::Json payload = net::Json::object();
    payload["leagueID"] = std::to_string(leagueID);
    return payload;
}

// The "data" rows of a table answer: an array of row objects; nullptr (logged) otherwise.
const net::Json* TableRows(EventPayload& p) {
    const net::Json* rows = p.Array("data");
    if (!rows) return nullptr;
    for (const net::Json& row : *rows) {
        if (!row.is_object()) {
            p.Fail(fmt::format("a row of \"data\" is {}, not an object", JsonKindName(row)));
            return nullptr;
        }
    }
    return rows;
}

// The leagues screen is the menu's current screen (its name begins with "Leagues": "Leagues-Play", ...).
bool LeaguesShowing() {
    if (!InMenuScene() || !Menu::Instance || !Leagues::Instance) return false;
    const engine::GameObject* screen = Menu::Instance->currentScreen.get();
    return screen && screen->name().starts_with("Leagues");
}

}  // namespace

void SocketManager::GetAllLeagues(std::int32_t leagueID) {
    Send("allLeagues", LeaguePayload(leagueID));
}

void SocketManager::GetTeamLeagues(std::int32_t leagueID) {
    if (!MyId("teamLeagues")) return;
    auto team = net::GetInt(*UserManager::user, "t");
    if (!team) {
        spdlog::warn("connection: \"teamLeagues\" not sent: the user record has no numeric \"t\"");
        return;
    }
    net::Json payload = net::Json::object();
    payload["leagueID"] = leagueID;
    payload["myID"] = *team;
    Send("teamLeagues", payload);
}

void SocketManager::GetAllTeamLeagues(std::int32_t leagueID) {
    Send("allTeamLeagues", LeaguePayload(leagueID));
}

void SocketManager::OnUserLeagues(const net::Json& e) {
    EventPayload p("userLeagues", e);
    const net::Json* rows = TableRows(p);
    if (!p.ok()) return;
    if (Menu::ScreenShowing("Play") && Play::Instance)
        Play::Instance->SetLeaderboard(*rows);
    else if (LeaguesShowing())
        Leagues::Instance->SetMyLeaderboard(*rows);
}

void SocketManager::OnTeamLeagues(const net::Json& e) {
    EventPayload p("teamLeagues", e);
    const net::Json* rows = TableRows(p);
    if (!p.ok()) return;
    if (LeaguesShowing()) Leagues::Instance->SetMyLeaderboard(*rows);
}

namespace {

// A league chosen in the browser: its table, or the notice that nobody plays in it (the table that was
// showing stays). Either only while the leagues screen shows: an answer that comes after it was left is
// about a choice nobody sees any more.
void ShowSelectedLeague(const char* event, const net::Json& e) {
    EventPayload p(event, e);
    const net::Json* rows = TableRows(p);
    if (!p.ok() || !LeaguesShowing()) return;
    if (rows->empty())
        Menu::Instance->ShowNotification(kEmptyLeagueText);
    else
        Leagues::Instance->SetListSelectedLeague(*rows);
}

}  // namespace

void SocketManager::OnAllLeagues(const net::Json& e) {
    ShowSelectedLeague("allLeagues", e);
}

void SocketManager::OnAllTeamLeagues(const net::Json& e) {
    ShowSelectedLeague("allTeamLeagues", e);
}

void RegisterLeagueComponents() {
    Leagues::Register();
    SocketManager::SetHandler("allLeagues", &SocketManager::OnAllLeagues);
    SocketManager::SetHandler("allTeamLeagues", &SocketManager::OnAllTeamLeagues);
    SocketManager::SetHandler("userLeagues", &SocketManager::OnUserLeagues);
    SocketManager::SetHandler("teamLeagues", &SocketManager::OnTeamLeagues);
}
