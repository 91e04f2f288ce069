// The two friend lists of the client state and the screens they refresh: the main screen's badge, and
// the friends screen while it is the menu's current screen. Elsewhere only the lists change.
#include <spdlog/spdlog.h>

#include "connection/UserManager.h"
#include "menu/Main.h"
#include "menu/Menu.h"
#include "net/Json.h"
#include "net/LogLimiter.h"
#include "play/Play.h"
#include "social/Friends.h"

namespace {

// Records a list holds at most: the server keeps far fewer (30 friends, 100 requests), so only a faulty
// peer reaches it, and the list stays bounded then too.
constexpr size_t kListLimit = 200;

// The index of the first record of `list` whose "id" is `id` as a whole number, or -1.
long FindById(const net::Json& list, std::int32_t id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (net::GetInt(list[i], "id") == id) return static_cast<long>(i);
    return -1;
}

bool HasRoom(const net::Json& list, const char* which) {
    if (list.size() < kListLimit) return true;
    static net::LogLimiter full;
    full.Warn("friends: the {} list holds {} records already; a new one is dropped", which, list.size());
    return false;
}

Friends* FriendsShown() {
    return Menu::ScreenShowing("Friends") ? Friends::Instance : nullptr;
}

// The views drawn from the friends list: the friends screen, and the play screen's invite panel while it is
// open (it reads "id", "name", "team", "teamIcon" and "status" of the same records).
void RedrawFriendViews() {
    if (Friends* screen = FriendsShown())
        screen->ShowFriends();
    else if (Menu::ScreenShowing("Play") && Play::Instance && Play::Instance->invitePanel())
        Play::Instance->PrePlayInviteUpdate();
}

}  // namespace

net::Json UserManager::FriendRecord(const net::Json& entry) {
    net::Json record = net::Json::object();
    auto copy = [&](const char* from, const char* to) {
        record[to] = entry.is_object() && entry.contains(from) ? entry[from] : net::Json();
    };
    copy("id", "id");
    copy("n", "name");
    copy("t", "team");
    copy("ti", "teamIcon");
    copy("l", "league");
    copy("tl", "teamLeague");
    copy("s", "status");
    return record;
}

void UserManager::RefreshWaitingFriendCount() {
    if (Friends* screen = FriendsShown())
        screen->SetWaitingFriendCount();
    else if (Menu::ScreenShowing("Main") && Main::Instance)
        Main::Instance->SetWaitingFriendCount();
}

void UserManager::InitWaitingFriends(const net::Json& jo) {
    if (!waitingFriends || !jo.is_array()) return;
    for (const net::Json& element : jo) {
        if (!HasRoom(*waitingFriends, "waiting")) break;
        net::Json record = net::Json::object();
        record["id"] = element.is_object() && element.contains("id") ? element["id"] : net::Json();
        record["name"] = element.is_object() && element.contains("name") ? element["name"] : net::Json();
        waitingFriends->push_back(std::move(record));
        spdlog::debug("friends: waiting list {}", waitingFriends->dump());
    }
    RefreshWaitingFriendCount();
}

void UserManager::AddToWaitingFriends(std::int32_t id, const std::string& name) {
    if (!waitingFriends || !HasRoom(*waitingFriends, "waiting")) return;
    net::Json record = net::Json::object();
    record["id"] = id;
    record["name"] = name;
    waitingFriends->push_back(std::move(record));
    RefreshWaitingFriendCount();
}

void UserManager::RemoveFromWaitingFriends(std::int32_t id) {
    if (!waitingFriends) return;
    long at = FindById(*waitingFriends, id);
    if (at >= 0)
        waitingFriends->erase(static_cast<size_t>(at));
    else
        spdlog::debug("friends: no waiting request from {}", id);
    RefreshWaitingFriendCount();
    if (Friends* screen = FriendsShown()) screen->RefreshWaitingList();
}

void UserManager::InitAcceptedFriends(const net::Json& jo) {
    if (!acceptedFriends || !jo.is_array()) return;
    for (const net::Json& entry : jo) {
        if (!HasRoom(*acceptedFriends, "friends")) break;
        acceptedFriends->push_back(FriendRecord(entry));
    }
    // The list arrives after every sign-in, also the one sent again after a reconnect while it shows.
    RedrawFriendViews();
}

void UserManager::AddToAcceptedFriends(const net::Json& jo) {
    if (!acceptedFriends || !HasRoom(*acceptedFriends, "friends")) return;
    acceptedFriends->push_back(FriendRecord(jo));
    if (Friends* screen = FriendsShown()) screen->RefreshWaitingList();
    RedrawFriendViews();
}

void UserManager::RemoveFromAcceptedFriends(std::int32_t id) {
    if (!acceptedFriends) return;
    long at = FindById(*acceptedFriends, id);
    if (at < 0) {
        static net::LogLimiter unknown;
        unknown.Warn("friends: no friend {} to remove", id);
        return;
    }
    acceptedFriends->erase(static_cast<size_t>(at));
    RedrawFriendViews();
}

void UserManager::UpdateOnAcceptedFriends(std::int32_t id, std::int32_t status) {
    if (!acceptedFriends) return;
    long at = FindById(*acceptedFriends, id);
    if (at < 0) {
        static net::LogLimiter unknown;
        unknown.Warn("friends: no friend {} whose status could change", id);
        return;
    }
    (*acceptedFriends)[static_cast<size_t>(at)]["status"] = status;
    // The friends screen shows each friend's status, so it is redrawn too.
    RedrawFriendViews();
}
