// Requests that layers below their own subsystem send too: the match leaves its room and asks for the
// user's own profile, the play screen asks for the user's league table, the menu's friend-request pop-up
// answers a request. The connection defines them so that those layers need nothing above.
#include <spdlog/spdlog.h>

#include <string>

#include "connection/SocketManager.h"
#include "net/Json.h"

void SocketManager::GetUserLeagues(std::int32_t leagueID) {
    auto id = MyId("userLeagues");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["leagueID"] = std::to_string(leagueID);
    payload["myID"] = *id;
    Send("userLeagues", payload);
}

void SocketManager::RoomLeave() {
    if (!socketIO) {
        spdlog::warn("connection: \"roomLeave\" not sent: no connection object");
        return;
    }
    socketIO->Emit("roomLeave");
}

void SocketManager::FriendAccept(std::int32_t friendId) {
    auto id = MyId("friendAccepted");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["friendID"] = std::to_string(friendId);
    payload["myID"] = *id;
    Send("friendAccepted", payload);
}

void SocketManager::FriendDecline(std::int32_t friendId) {
    auto id = MyId("friendDeclined");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["friendID"] = std::to_string(friendId);
    payload["myID"] = *id;
    Send("friendDeclined", payload);
}

void SocketManager::UserInfo(std::int32_t userId) {
    net::Json payload = net::Json::object();
    payload["userID"] = std::to_string(userId);
    Send("userInfo", payload);
}
