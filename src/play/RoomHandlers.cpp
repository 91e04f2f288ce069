// Matchmaking and invitations: the room requests, and the room record and side kept in the client state.
#include <spdlog/spdlog.h>

#include <string>

#include "Play.h"
#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "match/Game.h"
#include "menu/Menu.h"
#include "net/Json.h"
#include "net/LogLimiter.h"

using engine::GameObject;

// Builds the part that both MatchFind overloads send, so a plain search and a request for a named
// room describe the user alike. "myID" goes as a number here, while MatchInvite sends it as text.
net::Json SocketManager::MatchFindPayload(std::int32_t myId) const {
    net::Json payload = net::Json::object();
    payload["discID"] = UserText("d");
    payload["lastMatches"] = UserText("lm");
    payload["username"] = UserText("u");
    payload["myID"] = myId;
    payload["tn"] = UserText("tn");
    return payload;
}

void SocketManager::MatchFind() {
    auto id = MyId("matchFind");
    if (!id) return;
    Send("matchFind", MatchFindPayload(*id));
}

// The same event as the plain search with a "room" field added. OnMatchInviteAccepted uses it to
// ask for the room named in the acceptance.
void SocketManager::MatchFind(const std::string& room) {
    auto id = MyId("matchFind");
    if (!id) return;
    net::Json payload = MatchFindPayload(*id);
    payload["room"] = room;
    Send("matchFind", payload);
}

// Both ids travel as decimal text, so friend 42 is sent as "42". Without an own id nothing is
// sent.
void SocketManager::MatchInvite(std::int32_t friendId, const std::string& name, const std::string& rname) {
    auto id = MyId("matchInvite");
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["userID"] = std::to_string(friendId);
    payload["name"] = name;
    payload["myID"] = std::to_string(*id);
    payload["myName"] = UserText("u");
    payload["rname"] = rname;
    Send("matchInvite", payload);
}

void SocketManager::MatchInviteAccept(std::int32_t inviterId, const std::string& name,
                                      const std::string& rname) {
    auto id = MyId("matchInviteAccept");
    if (!id) return;
    net::Json payload = net::Json::object();
    // Only the inviter's id is text in this payload: inviter 42 and user 7 give "fID" as "42" but
    // "myID" as the number 7.
    payload["fID"] = std::to_string(inviterId);
    payload["fName"] = name;
    payload["rname"] = rname;
    payload["discID"] = UserText("d");
    payload["lastMatches"] = UserText("lm");
    payload["username"] = UserText("u");
    payload["myID"] = *id;
    payload["tn"] = UserText("tn");
    Send("matchInviteAccept", payload);
}

// Both fields are checked before either is stored, so a payload lacking one leaves the previous
// room and side together. Storing comes before FindMatchUpdate because that takes no arguments and
// draws from the stored state.
void SocketManager::OnRoomFound(const net::Json& e) {
    EventPayload p("roomFound", e);
    const net::Json* room = p.Object("room");
    const std::string* team = p.String("team");
    if (!p.ok()) return;
    UserManager::room = std::make_shared<net::Json>(*room);
    UserManager::team = *team;
    if (Menu::ScreenShowing("Play") && Play::Instance) Play::Instance->FindMatchUpdate();
}

// Reads no side from the payload: the team stored by the last roomFound stays in force and is
// looked up in the new record.
void SocketManager::OnRoomUpdate(const net::Json& e) {
    EventPayload p("roomUpdate", e);
    const net::Json* room = p.Object("room");
    if (!p.ok()) return;
    UserManager::room = std::make_shared<net::Json>(*room);
    if (Menu::ScreenShowing("Play") && Play::Instance) Play::Instance->FindMatchUpdate();
}

void SocketManager::OnRoomLeave(const net::Json& e) {
    EventPayload p("roomLeave", e);
    const std::string* who = p.String("username");
    if (!p.ok()) return;
    // "username" is compared with the socket id, so it identifies a connection and not a display
    // name. The user's own departure is settled before "room" is read and therefore does not
    // depend on that field.
    if (*who == SocketId()) {
        UserManager::room.reset();
        if (Menu::ScreenShowing("Play") && Play::Instance) Play::Instance->RoomLeft();
        return;
    }
    // Another player left: the room after the departure is the first element of "room".
    const net::Json* rooms = p.Array("room");
    // The empty test has to come first, since front() on an empty array is undefined.
    if (rooms && (rooms->empty() || !rooms->front().is_object()))
        p.Fail("\"room\" does not start with a room record");
    if (!p.ok()) return;
    UserManager::room = std::make_shared<net::Json>(rooms->front());
    const std::string& scene = engine::App::Get().scenes().activeName();
    // The new record is stored in either case. During a match only the leaver's player is removed,
    // whereas the play screen redraws the whole waiting room from the record.
    if (scene == "Online") {
        if (Game::Instance) Game::Instance->DestroyPlayer(*who);
    } else if (Menu::ScreenShowing("Play") && Play::Instance) {
        Play::Instance->FindMatchUpdate();
    }
}

void SocketManager::OnMatchInvite(const net::Json& e) {
    EventPayload p("matchInvite", e);
    auto id = p.Int("id");
    const std::string* name = p.String("name");
    const std::string* rname = p.String("rname");
    if (!p.ok()) return;
    // During a match or training nothing is shown, then or later.
    if (!InMenuScene() || !Menu::Instance) {
        // Static, so one limiter covers all calls of this handler; a local one would start afresh
        // with each invitation.
        static net::LogLimiter outside;
        outside.Warn("match invitation from user {} dropped outside the menu", *id);
        return;
    }
    Menu::Instance->ShowMatchInvite(*id, *name, *rname);
}

void SocketManager::OnMatchInviteAccepted(const net::Json& e) {
    EventPayload p("matchInviteAccepted", e);
    const std::string* room = p.String("r");
    if (!p.ok()) return;
    Play* play = Menu::ScreenShowing("Play") ? Play::Instance : nullptr;
    // OpenWaitingRoom gives its pop-up this name. The screen, the pop-up and the name are tested
    // in this order because each test dereferences what the one before it established.
    if (!play || !play->popupScreen || play->popupScreen->name() != "PrePlayFriend") {
        static net::LogLimiter closed;
        closed.Warn("match invitation acceptance dropped: the friends' lobby is closed");
        return;
    }
    if (GameObject* panel = play->invitePanel()) play->PrePlayInviteCloseBtn(*panel);
    MatchFind(*room);
}
