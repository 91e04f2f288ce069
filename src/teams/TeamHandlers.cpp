// Team requests and events: the user's own membership lives in the user record ("t", "tl", "tw", "co").
#include <spdlog/spdlog.h>

#include <string>

#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "menu/Main.h"
#include "menu/Menu.h"
#include "net/Json.h"
#include "net/LogLimiter.h"
#include "teams/MembershipMessages.h"
#include "teams/Team.h"
#include "teams/TeamComponents.h"
#include "teams/TeamRules.h"

namespace {

// The user record for a membership change; nullptr (logged) while signed out.
net::Json* Record(const char* event) {
    if (UserManager::user) return UserManager::user.get();
    static net::LogLimiter signedOut;
    signedOut.Warn("server event \"{}\" ignored: no user is signed in", event);
    return nullptr;
}

// A record without an "id" matches nobody, because an empty optional never equals a number.
bool IsMe(const net::Json& user, std::int32_t userId) {
    return net::GetInt(user, "id") == userId;
}

// "tw" without the waiting user, when the record has one; the badges that show it follow.
void DropFromWaitingList(net::Json& user, std::int32_t userId) {
    const std::string* tw = net::GetString(user, "tw");
    // A record without "tw" is left without one; OnTeamDismiss relies on the key's presence to
    // tell whether a list is kept.
    if (!tw) return;
    // The ids are stored as text separated by commas, so user 34 is removed as "34". Don't read tw
    // after this assignment, which replaces the entry it came from.
    user["tw"] = CommaListRemove(*tw, std::to_string(userId));
    if (Team::Instance) Team::Instance->SetWaitingTeamCount();
}

// The waiting list changed: the main screen's badge and the team screen's, whichever is open.
void RefreshWaitingBadges() {
    if (Menu::ScreenShowing("Main") && Main::Instance) Main::Instance->SetWaitingTeamCount();
    if (Team::Instance) Team::Instance->SetWaitingTeamCount();
}

// The team's name an event carries ("tn"), or "" when it carries none.
std::string TeamNameIn(const net::Json& e) {
    const net::Json* tn = e.is_object() && e.contains("tn") ? &e["tn"] : nullptr;
    return tn && tn->is_string() ? tn->get<std::string>() : std::string();
}

// Tells the user what just happened to his membership, in the menu; elsewhere (a match) the record alone
// changes.
void Tell(const std::string& text) {
    if (InMenuScene() && Menu::Instance) Menu::Instance->ShowNotification(text);
}

// Both ids travel as strings. Team 12 and user 34 give teamID "12" and userID "34"; a record
// without "t" gives an empty teamID.
net::Json TeamMemberPayload(const net::Json& user, std::int32_t userId) {
    net::Json payload = net::Json::object();
    auto team = net::GetInt(user, "t");
    payload["teamID"] = team ? std::to_string(*team) : std::string();
    payload["userID"] = std::to_string(userId);
    return payload;
}

}  // namespace

// The answer comes back through OnTeamShow, which passes it to the team screen. The accept and
// decline handlers also call this to refresh an open panel.
void SocketManager::TeamShow() {
    SendMyIdOnly("teamShow");
}

// Sends just the id of the user to banish, unlike the requests that carry the sender's own id.
void SocketManager::TeamBanishUser(std::int32_t userId) {
    net::Json payload = net::Json::object();
    payload["userID"] = std::to_string(userId);
    Send("teamBanishUser", payload);
}

void SocketManager::TeamDismiss() {
    SendMyIdOnly("teamDismiss");
}

void SocketManager::TeamCreate(const std::string& name, std::int32_t icon) {
    auto id = MyId("teamCreate");
    // Without an own id the request is dropped here, before a payload is built.
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["teamName"] = name;
    payload["teamIcon"] = std::to_string(icon);
    payload["myID"] = *id;
    Send("teamCreate", payload);
}

void SocketManager::TeamList() {
    SendMyIdOnly("teamList");
}

void SocketManager::TeamFind(const std::string& name) {
    net::Json payload = net::Json::object();
    payload["teamName"] = name;
    Send("teamFind", payload);
}

void SocketManager::TeamListJoin(std::int32_t teamID) {
    auto id = MyId("teamJoin");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["myID"] = *id;
    payload["teamID"] = std::to_string(teamID);
    Send("teamJoin", payload);
}

void SocketManager::TeamAccept(std::int32_t userId) {
    // Here MyId serves as a guard: its value isn't sent, but it has to come first because the next
    // line dereferences the user record. TeamDecline follows the same pattern.
    if (!MyId("teamAccept")) return;
    Send("teamAccept", TeamMemberPayload(*UserManager::user, userId));
}

void SocketManager::TeamDecline(std::int32_t userId) {
    if (!MyId("teamDecline")) return;
    Send("teamDecline", TeamMemberPayload(*UserManager::user, userId));
}

void SocketManager::TeamLeave() {
    SendMyIdOnly("teamLeave");
}

void SocketManager::OnTeamCreate(const net::Json& e) {
    EventPayload p("teamCreate", e);
    const net::Json* data = p.Object("data");
    std::optional<std::int32_t> team, coin, league, owner;
    if (data) {
        EventPayload fields(p, *data, "\"data\"");
        team = fields.Int("id");
        coin = fields.Int("coin");
        league = fields.Int("tl");
        // a server that names the owner (the creator) lets the badges count his join requests at once
        if (fields.Has("to")) owner = fields.Int("to");
    }
    if (!p.ok()) return;
    net::Json* user = Record("teamCreate");
    if (!user) return;
    (*user)["t"] = *team;
    (*user)["co"] = *coin;
    (*user)["tl"] = *league;
    if (owner) {
        (*user)["to"] = *owner;
        RefreshWaitingBadges();
    }
    if (InMenuScene() && Menu::Instance) Menu::Instance->ShowNotification("teamCreated");
}

void SocketManager::OnTeamShow(const net::Json& e) {
    EventPayload p("teamShow", e);
    const net::Json* data = p.Object("data");
    if (!p.ok()) return;
    // The screen may have closed since the request; the answer is then dropped.
    if (Team::Instance) Team::Instance->LoadTeamInfo(*data);
}

void SocketManager::OnTeamAccept(const net::Json& e) {
    EventPayload p("teamAccept", e);
    auto userId = p.Int("userID");
    auto team = p.Int("teamID");
    auto league = p.Int("tl");
    if (!p.ok()) return;
    net::Json* user = Record("teamAccept");
    if (!user) return;
    if (IsMe(*user, *userId)) {
        bool joined = teams::TeamOf(*user) != *team;
        (*user)["t"] = *team;
        (*user)["tl"] = *league;
        if (joined) Tell(teams::AcceptedText(TeamNameIn(e)));
        return;
    }
    DropFromWaitingList(*user, *userId);
    TeamShow();
}

void SocketManager::OnTeamDecline(const net::Json& e) {
    EventPayload p("teamDecline", e);
    auto userId = p.Int("userID");
    if (!p.ok()) return;
    net::Json* user = Record("teamDecline");
    // For the declined user nothing in the record changes, so the event ends here.
    if (!user || IsMe(*user, *userId)) return;
    DropFromWaitingList(*user, *userId);
    TeamShow();
}

void SocketManager::OnTeamRequest(const net::Json& e) {
    EventPayload p("teamRequest", e);
    const std::string* waiting = p.String("waiting");
    // "to": the owner the list is for, the user himself (an heir learns so that the team is his now)
    std::optional<std::int32_t> owner = p.Has("to") ? p.Int("to") : std::nullopt;
    if (!p.ok()) return;
    net::Json* user = Record("teamRequest");
    if (!user) return;
    (*user)["tw"] = *waiting;
    if (owner) (*user)["to"] = *owner;
    RefreshWaitingBadges();
}

// Concerns another member's row in the open panel and leaves the user record alone; the user's own
// removal arrives as "teamBanish".
void SocketManager::OnTeamBanishUser(const net::Json& e) {
    EventPayload p("teamBanishUser", e);
    auto id = p.Int("id");
    if (!p.ok()) return;
    if (Team::Instance) Team::Instance->BanishUser(*id);
}

void SocketManager::OnTeamBanish(const net::Json& e) {
    net::Json* user = Record("teamBanish");
    if (!user) return;
    bool wasInTeam = teams::TeamOf(*user) != -1;
    (*user)["t"] = -1;
    // a team info panel open on the team he was banished from shows it no longer, and he is told why
    if (Team::Instance) Team::Instance->TeamDismiss();
    if (wasInTeam) Tell(teams::BanishedText(TeamNameIn(e)));
}

void SocketManager::OnTeamDismiss(const net::Json& e) {
    net::Json* user = Record("teamDismiss");
    if (!user) return;
    // The team is gone whatever else the event carries; a member is told why his panel closes.
    bool wasInTeam = teams::TeamOf(*user) != -1;
    auto owner = net::GetInt(*user, "to");
    bool byMe = owner && owner == net::GetInt(*user, "id");
    (*user)["t"] = -1;
    if (Team::Instance) Team::Instance->TeamDismiss();
    if (wasInTeam) Tell(teams::DismissedText(TeamNameIn(e), byMe));
    // "waiting" matters only to a record that keeps a join-request list; without a text the list stays.
    if (!user->contains("tw")) return;
    const net::Json* waiting = e.is_object() && e.contains("waiting") ? &e["waiting"] : nullptr;
    if (!waiting || !waiting->is_string()) {
        spdlog::warn("server event \"teamDismiss\": {}; the join-request list stays as it was",
                     waiting ? "\"waiting\" is not a text" : "no \"waiting\" text");
        return;
    }
    (*user)["tw"] = waiting->get<std::string>();
    RefreshWaitingBadges();
}

// Ends the membership in the record and nothing more; the payload isn't read and the screen isn't
// told.
void SocketManager::OnTeamLeave(const net::Json&) {
    if (net::Json* user = Record("teamLeave")) (*user)["t"] = -1;
}

// The list is accepted or refused as a whole: with one object and one number in "data", the number
// fails the event and the screen gets no rows. TeamListLoad can therefore count on each entry
// being an object.
void SocketManager::OnTeamList(const net::Json& e) {
    EventPayload p("teamList", e);
    const net::Json* data = p.Array("data");
    if (data)
        for (const net::Json& summary : *data)
            if (!summary.is_object()) {
                // Stops at the first bad entry, as one is enough to refuse the list.
                p.Fail(fmt::format("a team summary is {}, not an object", JsonKindName(summary)));
                break;
            }
    if (!p.ok()) return;
    if (Team::Instance) Team::Instance->TeamListLoad(*data);
}

void SocketManager::OnTeamFind(const net::Json& e) {
    EventPayload p("teamFind", e);
    const net::Json* data = p.Object("data");
    if (!p.ok()) return;
    if (Team::Instance) Team::Instance->TeamListFound(*data);
}

// Makes the "Team" component known to templates and maps each event name to its handler. A new
// team event needs an entry here, spelled as the server sends it, or its handler isn't set by this
// function.
void RegisterTeamComponents() {
    Team::Register();
    for (auto [event, handler] : std::initializer_list<std::pair<const char*, SocketManager::EventHandler>>{
             {"teamShow", &SocketManager::OnTeamShow},
             {"teamAccept", &SocketManager::OnTeamAccept},
             {"teamDecline", &SocketManager::OnTeamDecline},
             {"teamBanishUser", &SocketManager::OnTeamBanishUser},
             {"teamBanish", &SocketManager::OnTeamBanish},
             {"teamDismiss", &SocketManager::OnTeamDismiss},
             {"teamCreate", &SocketManager::OnTeamCreate},
             {"teamList", &SocketManager::OnTeamList},
             {"teamFind", &SocketManager::OnTeamFind},
             {"teamLeave", &SocketManager::OnTeamLeave},
             {"teamRequest", &SocketManager::OnTeamRequest}})
        SocketManager::SetHandler(event, handler);
}
