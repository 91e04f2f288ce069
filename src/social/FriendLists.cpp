// The two friend lists of the client state and the badge they refresh.
#include <spdlog/spdlog.h>

#include "connection/UserManager.h"
#include "menu/Main.h"
#include "menu/Menu.h"
#include "net/Json.h"

namespace {

// The index of the first record of `list` whose "id" is `id` as a whole number, or -1.
long FindById(const net::Json& list, std::int32_t id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (net::GetInt(list[i], "id") == id) return static_cast<long>(i);
    return -1;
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
    if (Menu::ScreenShowing("Main") && Main::Instance) Main::Instance->SetWaitingFriendCount();
}

void UserManager::InitWaitingFriends(const net::Json& jo) {
    if (!waitingFriends || !jo.is_array()) return;
    for (const net::Json& element : jo) {
        net::Json record = net::Json::object();
        record["id"] = element.is_object() && element.contains("id") ? element["id"] : net::Json();
        record["name"] = element.is_object() && element.contains("name") ? element["name"] : net::Json();
        waitingFriends->push_back(std::move(record));
        spdlog::debug("friends: waiting list {}", waitingFriends->dump());
    }
    RefreshWaitingFriendCount();
}

void UserManager::AddToWaitingFriends(std::int32_t id, const std::string& name) {
    if (!waitingFriends) return;
    net::Json record = net::Json::object();
    record["id"] = id;
    record["name"] = name;
    waitingFriends->push_back(std::move(record));
    RefreshWaitingFriendCount();
}

void UserManager::RemoveFromWaitingFriends(std::int32_t id) {
    if (!waitingFriends) return;
    long at = FindById(*waitingFriends, id);
    if (at >= 0) waitingFriends->erase(static_cast<size_t>(at));
    RefreshWaitingFriendCount();
}

void UserManager::InitAcceptedFriends(const net::Json& jo) {
    if (!acceptedFriends || !jo.is_array()) return;
    for (const net::Json& entry : jo) acceptedFriends->push_back(FriendRecord(entry));
}

void UserManager::AddToAcceptedFriends(const net::Json& jo) {
    if (!acceptedFriends) return;
    acceptedFriends->push_back(FriendRecord(jo));
}

void UserManager::RemoveFromAcceptedFriends(std::int32_t id) {
    if (!acceptedFriends) return;
    long at = FindById(*acceptedFriends, id);
    if (at < 0) return;
    acceptedFriends->erase(static_cast<size_t>(at));
}

void UserManager::UpdateOnAcceptedFriends(std::int32_t id, std::int32_t status) {
    if (!acceptedFriends) return;
    long at = FindById(*acceptedFriends, id);
    if (at < 0) return;
    (*acceptedFriends)[static_cast<size_t>(at)]["status"] = status;
}
