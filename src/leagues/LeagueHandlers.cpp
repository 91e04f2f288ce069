// League tables: the four requests and their answers, routed to the screen that shows them (the play
// screen's compact table; the leagues screen is not built yet, so its answers change nothing).
#include <spdlog/spdlog.h>

#include <string>

#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "leagues/LeagueComponents.h"
#include "menu/Menu.h"
#include "net/Json.h"
#include "play/Play.h"

namespace {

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
    if (Menu::ScreenShowing("Play") && Play::Instance) Play::Instance->SetLeaderboard(*rows);
}

void SocketManager::OnTeamLeagues(const net::Json& e) {
    EventPayload p("teamLeagues", e);
    TableRows(p);
}

namespace {

void ShowSelectedLeague(const char* event, const net::Json& e) {
    EventPayload p(event, e);
    const net::Json* rows = TableRows(p);
    if (!p.ok()) return;
    if (rows->empty() && InMenuScene() && Menu::Instance)
        Menu::Instance->ShowNotification("Bu ligde kimse yok");
}

}  // namespace

void SocketManager::OnAllLeagues(const net::Json& e) {
    ShowSelectedLeague("allLeagues", e);
}

void SocketManager::OnAllTeamLeagues(const net::Json& e) {
    ShowSelectedLeague("allTeamLeagues", e);
}

void RegisterLeagueComponents() {
    SocketManager::SetHandler("allLeagues", &SocketManager::OnAllLeagues);
    SocketManager::SetHandler("allTeamLeagues", &SocketManager::OnAllTeamLeagues);
    SocketManager::SetHandler("userLeagues", &SocketManager::OnUserLeagues);
    SocketManager::SetHandler("teamLeagues", &SocketManager::OnTeamLeagues);
}
