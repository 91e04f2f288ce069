// Friend requests and the server's friend events; the lists themselves are in FriendLists.cpp, and the
// answers to a request (FriendAccept, FriendDecline) in connection/SharedRequests.cpp for the menu's pop-up,
// with the profile request (UserInfo), which the match sends about the user himself.
#include <spdlog/spdlog.h>

#include <string>

#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "menu/Menu.h"
#include "net/Json.h"
#include "net/LogLimiter.h"
#include "social/Friends.h"
#include "social/SocialComponents.h"

namespace {

// A server friend entry must carry every short key with its kind before a list takes it.
bool CheckFriendEntry(EventPayload& p, const net::Json& entry) {
    // The values read are discarded: each read checks that the key is there with the right kind.
    // Some callers ignore the returned bool and test the outer payload, so they count on a failure
    // here reaching it.
    EventPayload fields(p, entry, "a friend entry");
    fields.Int("id");
    fields.String("n");
    fields.String("t");
    fields.Int("ti");
    fields.Int("l");
    fields.Int("tl");
    fields.Int("s");
    return fields.ok();
}

bool CheckWaitingEntry(EventPayload& p, const net::Json& entry) {
    // Waiting entries use the long key "name", where accepted friends use "n".
    EventPayload fields(p, entry, "a waiting-friend entry");
    fields.Int("id");
    fields.String("name");
    return fields.ok();
}

// A profile record must carry the keys the profile shows; the team's only when there is a team ("ti" -1).
bool CheckProfile(EventPayload& p, const net::Json& profile) {
    EventPayload fields(p, profile, "the profile");
    fields.Int("id");
    fields.String("u");
    fields.String("ns");
    fields.String("c");
    fields.Int("l");
    fields.String("lm");
    fields.Int("wi");
    fields.Int("lo");
    fields.Int("wr");
    auto teamIcon = fields.Int("ti");
    // The icon is dereferenced only after ok() has shown that it was read. With "ti" at -1 the
    // five team keys may be missing; with any other value each is required.
    if (fields.ok() && *teamIcon != -1) {
        fields.String("tn");
        fields.String("tlm");
        fields.Int("tw");
        fields.Int("tlo");
        fields.Int("twr");
    }
    return fields.ok();
}

// Friend list events change nothing while signed out (the lists are none).
bool ListsExist(const char* event) {
    if (UserManager::waitingFriends && UserManager::acceptedFriends) return true;
    static net::LogLimiter signedOut;
    signedOut.Warn("server event \"{}\" ignored: no user is signed in", event);
    return false;
}

}  // namespace

// Sends the name exactly as given. The event shares its name with the incoming one that
// OnFriendRequest handles, but the payloads differ.
void SocketManager::FriendAdd(const std::string& username) {
    auto id = MyId("friendRequest");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["username"] = username;
    payload["myUsername"] = UserText("u");
    payload["myID"] = *id;
    Send("friendRequest", payload);
}

// The friend's id is sent as text and the own id as a number. Nothing is changed locally here;
// OnFriendRemove takes the friend off the list.
void SocketManager::FriendRemove(std::int32_t friendId, const std::string& name) {
    auto id = MyId("friendRemove");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["id"] = std::to_string(friendId);
    payload["myID"] = *id;
    payload["name"] = name;
    Send("friendRemove", payload);
}

void SocketManager::OnWaitingFriends(const net::Json& e) {
    EventPayload p("waitingFriends", e);
    const net::Json* data = p.Array("data");
    // Each entry is checked before the list is touched, so one bad entry rejects the whole message
    // and the current list stays. The loop stops at the first failure.
    if (data)
        for (const net::Json& entry : *data)
            if (!CheckWaitingEntry(p, entry)) break;
    // Testing ok() first also guarantees that the data pointer is set when it is used below.
    if (!p.ok() || !ListsExist("waitingFriends")) return;
    UserManager::InitWaitingFriends(*data);
}

// Follows the same all-or-nothing rule as the waiting list, with the fuller friend entry check.
void SocketManager::OnAcceptedFriends(const net::Json& e) {
    EventPayload p("acceptedFriends", e);
    const net::Json* data = p.Array("data");
    if (data)
        for (const net::Json& entry : *data)
            if (!CheckFriendEntry(p, entry)) break;
    if (!p.ok() || !ListsExist("acceptedFriends")) return;
    UserManager::InitAcceptedFriends(*data);
}

void SocketManager::OnFriendRequest(const net::Json& e) {
    EventPayload p("friendRequest", e);
    auto id = p.Int("id");
    const std::string* name = p.String("name");
    if (!p.ok() || !ListsExist("friendRequest")) return;
    // The request is stored before any pop-up is considered, so it is in the waiting list even
    // when no pop-up appears.
    UserManager::AddToWaitingFriends(*id, *name);
    // A request that arrives live is also offered as a pop-up in the menu, unless the user waits in a
    // room (as match invitations are) or another request's pop-up is still open.
    if (InMenuScene() && Menu::Instance && !UserManager::room) Menu::Instance->ShowFriendRequest(*id, *name);
}

// Moves a person from the waiting list to the accepted one. The event carries a full friend entry
// because the waiting list holds just an id and a name.
void SocketManager::OnFriendAccepted(const net::Json& e) {
    EventPayload p("friendAccepted", e);
    const net::Json* data = p.Object("data");
    if (data) CheckFriendEntry(p, *data);
    if (!p.ok() || !ListsExist("friendAccepted")) return;
    // The id can be dereferenced without a test because CheckFriendEntry has already required it
    // as an integer.
    UserManager::RemoveFromWaitingFriends(*net::GetInt(*data, "id"));
    UserManager::AddToAcceptedFriends(*data);
}

// Takes the request off the waiting list; the accepted friends are not touched.
void SocketManager::OnFriendDeclined(const net::Json& e) {
    EventPayload p("friendDeclined", e);
    auto id = p.Int("id");
    if (!p.ok() || !ListsExist("friendDeclined")) return;
    UserManager::RemoveFromWaitingFriends(*id);
}

// The counterpart for accepted friends: the id alone decides which entry goes.
void SocketManager::OnFriendRemove(const net::Json& e) {
    EventPayload p("friendRemove", e);
    auto id = p.Int("id");
    if (!p.ok() || !ListsExist("friendRemove")) return;
    UserManager::RemoveFromAcceptedFriends(*id);
}

// Passes on a new status for one friend by id, so a status change does not need the whole list
// again.
void SocketManager::OnFriendUpdate(const net::Json& e) {
    EventPayload p("friendUpdate", e);
    auto id = p.Int("id");
    auto status = p.Int("status");
    if (!p.ok() || !ListsExist("friendUpdate")) return;
    UserManager::UpdateOnAcceptedFriends(*id, *status);
}

void SocketManager::OnUserInfo(const net::Json& e) {
    EventPayload p("userInfo", e);
    const net::Json* data = p.Object("data");
    if (data) CheckProfile(p, *data);
    if (!p.ok()) return;
    // An answer about the signed-in user (asked for after a match) refreshes the own record as well.
    UserManager::TakeOwnProfile(*data);
    if (Menu::ScreenShowing("Friends") && Friends::Instance)
        Friends::Instance->FriendInfoLoad(*data);
    else
        spdlog::debug("\"userInfo\": the friends screen is not showing");
}

// Must run before friend events arrive, since it is what ties their names to the handlers above.
void RegisterSocialComponents() {
    Friends::Register();
    // SetHandler is called on the class with member pointers, so no SocketManager object has to
    // exist yet. Each name here matches the one its handler gives to EventPayload; change the two
    // together so that logs name the right event.
    for (auto [event, handler] : std::initializer_list<std::pair<const char*, SocketManager::EventHandler>>{
             {"waitingFriends", &SocketManager::OnWaitingFriends},
             {"acceptedFriends", &SocketManager::OnAcceptedFriends},
             {"friendRequest", &SocketManager::OnFriendRequest},
             {"friendAccepted", &SocketManager::OnFriendAccepted},
             {"friendDeclined", &SocketManager::OnFriendDeclined},
             {"friendRemove", &SocketManager::OnFriendRemove},
             {"friendUpdate", &SocketManager::OnFriendUpdate},
             {"userInfo", &SocketManager::OnUserInfo}})
        SocketManager::SetHandler(event, handler);
}
