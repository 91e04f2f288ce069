#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "net/Socket.h"

// The connection object: the one owner of the client's Socket.IO connection, on the persistent holder
// object "UserManager". It offers one request operation per client-to-server message and handles the
// menu side's 39 server events, patching the client state (UserManager) and refreshing the screens of
// the handler's own folder, or publishing a notice (connection/ClientNotices.h) for screens above it.
// Each subsystem defines its own members in its folder (teams in src/teams/...) and gives its handlers
// to the table with SetHandler when the game starts; the table's order stays the registration order.
class SocketManager final : public engine::Component {
  public:
    using SocketFactory = std::function<std::unique_ptr<net::Socket>()>;
    using EventHandler = void (SocketManager::*)(const net::Json&);

    static SocketManager* Instance;  // the live connection object

    // The game server's ws:// or wss:// address; the app sets it at start (default ws://127.0.0.1:3000).
    static void SetServerUrl(std::string url);
    // Makes the connection instead (tests give a FakeSocket); nullptr: back to the real client.
    static void SetSocketFactory(SocketFactory factory);
    // Registers the component type "SocketManager" for templates.
    static void Register();

    std::unique_ptr<net::Socket> socketIO;  // connects by itself once made
    std::int32_t onlineCount = 0;           // users online, as last reported
    bool connectionEnded = false;           // the server ended the session; no reconnection follows

    // The connection's socket id ("" while not connected).
    const std::string& SocketId() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Requests, in the order of the routing table. Those that name the user do nothing (one log line)
    // while no user is signed in.
    void Signin(const std::string& username, const std::string& password);
    void Signup(const std::string& namesurname, const std::string& username, const std::string& email,
                const std::string& password);
    void Signout();
    void GetUserLeagues(std::int32_t leagueID);
    void GetAllLeagues(std::int32_t leagueID);
    void GetTeamLeagues(std::int32_t leagueID);
    void GetAllTeamLeagues(std::int32_t leagueID);
    void FriendAdd(const std::string& username);
    void FriendAccept(std::int32_t id);
    void FriendDecline(std::int32_t id);
    void FriendRemove(std::int32_t id, const std::string& name);
    void UserInfo(std::int32_t id);
    void TeamShow();
    void TeamBanishUser(std::int32_t id);
    void TeamDismiss();
    void TeamCreate(const std::string& name, std::int32_t icon);
    void TeamList();
    void TeamFind(const std::string& name);
    void TeamListJoin(std::int32_t teamID);
    void TeamAccept(std::int32_t id);
    void TeamDecline(std::int32_t id);
    void TeamLeave();
    void DiscSelect(std::int32_t id);
    void DiscBuy(std::int32_t id);
    void TrainingPlay();
    void TrainingExit();
    void MatchFind();                         // a public room
    void MatchFind(const std::string& room);  // joining the invited room `room`
    void RoomLeave();
    void MatchInvite(std::int32_t id, const std::string& name, const std::string& rname);
    void MatchInviteAccept(std::int32_t id, const std::string& name, const std::string& rname);
    void DailyTake(bool x2);
    void EarnTicket();
    // An advert of `placement` starts showing: told over this connection, which the server binds a
    // rewarded view to (the HTTP report of the advertising service names the connection by its
    // public socket id only).
    void AdViewStart(const std::string& placement);

    // After a match: asks for the signed-in user's own profile ("userInfo" about himself), whose answer
    // refreshes the user record's match figures (UserManager::TakeOwnProfile). Sent only on a connection
    // that is up and signed in; otherwise the sign-in that the connection sends again when it is back
    // brings the whole record, and nothing is sent.
    void RequestOwnRecord();

    // Server events, in registration order.
    void OnOnlineCount(const net::Json& e);
    void OnSignin(const net::Json& e);
    void OnSignup(const net::Json& e);
    void OnSignout(const net::Json& e);
    void OnAllLeagues(const net::Json& e);
    void OnAllTeamLeagues(const net::Json& e);
    void OnWaitingFriends(const net::Json& e);
    void OnAcceptedFriends(const net::Json& e);
    void OnFriendRequest(const net::Json& e);
    void OnFriendAccepted(const net::Json& e);
    void OnFriendDeclined(const net::Json& e);
    void OnFriendRemove(const net::Json& e);
    void OnFriendUpdate(const net::Json& e);
    void OnUserLeagues(const net::Json& e);
    void OnTeamShow(const net::Json& e);
    void OnTeamAccept(const net::Json& e);
    void OnTeamDecline(const net::Json& e);
    void OnTeamBanishUser(const net::Json& e);
    void OnTeamBanish(const net::Json& e);
    void OnTeamDismiss(const net::Json& e);
    void OnTeamCreate(const net::Json& e);
    void OnTeamList(const net::Json& e);
    void OnTeamFind(const net::Json& e);
    void OnTeamLeave(const net::Json& e);
    void OnTeamLeagues(const net::Json& e);
    void OnDiscSelect(const net::Json& e);
    void OnDiscBuy(const net::Json& e);
    void OnUserInfo(const net::Json& e);
    void OnRoomFound(const net::Json& e);
    void OnRoomUpdate(const net::Json& e);
    void OnRoomLeave(const net::Json& e);
    void OnMatchInvite(const net::Json& e);
    void OnMatchInviteAccepted(const net::Json& e);
    void OnNotification(const net::Json& e);
    void OnTrainingPlay(const net::Json& e);
    void OnTrainingExit(const net::Json& e);
    void OnTeamRequest(const net::Json& e);
    void OnDaily(const net::Json& e);
    void OnUpdateCoinAndTicket(const net::Json& e);

    // The 39 event names in registration order.
    static const std::vector<std::string>& HandledEvents();
    // Gives the handler of `event`, one of HandledEvents(); each folder gives those it defines before
    // the connection object's first frame (an event without one is logged and not registered).
    static void SetHandler(std::string_view event, EventHandler handler);

  private:
    struct Route {
        const char* event;
        EventHandler handler;
    };
    static std::vector<Route>& Routes();

    void RegisterHandlers();
    engine::Routine AutoLoginDelay();
    // Sends `payload` as `event`; every request goes through here.
    void Send(const char* event, const net::Json& payload);
    // Sends {"myID": the user's id}, the payload of the requests that carry nothing else.
    void SendMyIdOnly(const char* event);
    // The signed-in user's "id" as a whole number; logs and gives nullopt for `request` while signed out.
    std::optional<std::int32_t> MyId(const char* request) const;
    // The user record's text field, or "" (for the match requests, where a missing key sends "").
    static std::string UserText(const char* key);
    // The scene change of the training answers: none while signed out or while a load is pending.
    void LoadSceneFor(const char* event, const char* scene);
    net::Json MatchFindPayload(std::int32_t myId) const;

    void OnConnectionChange(const net::ConnectionEvent& change);
    // The server refused the sign-in sent again after a reconnect: the client shows the signed-out state.
    void EndRefusedSession();

    bool handlersRegistered_ = false;
    int pollHook_ = 0;
    bool nextSigninAutomatic_ = false;  // set by the automatic sign-in just before it sends
    bool lastSigninByHand_ = false;     // the newest "signin" request was made by hand
    bool resigning_ = false;            // reconnected while signed in: the sign-in was sent again
};

// The client state as JSON for the control interface's "state" command: "user" (the credential "pw"
// masked), "room", "team", "waitingFriends", "acceptedFriends", "onlineCount", "connected", "socketId".
net::Json ClientStateJson();

// True when the active scene is "Menu", where the menu's screens live.
bool InMenuScene();

// Registers the component types of the connection folder ("SocketManager") and gives the connection
// folder's own event handlers to the table.
void RegisterConnectionComponents();
