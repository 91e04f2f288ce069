/*
 * Keeps the client's one socket alive from Awake to OnDestroy and carries traffic both ways
 * between the server and the client state. Start binds the routing table's handlers to the socket
 * and then polls it from a frame hook, so handlers must be in the table before Start. An incoming
 * event passes its payload checks, patches the state held in UserManager or this object, and ends
 * in a notice for the screens. The flag resigning_ links connection changes to notifications:
 * while it is set, a notification counts as a refused sign-in.
 */
#include "connection/SocketManager.h"

#include <spdlog/spdlog.h>

#include <clocale>

#include "connection/ClientNotices.h"
#include "connection/EventPayload.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Notice.h"
#include "engine/Template.h"
#include "net/Json.h"
#include "net/LogLimiter.h"
#include "net/SocketIoClient.h"

// Set by the first Awake and cleared by that same object's OnDestroy, so code that may run outside
// that span has to test it for null.
SocketManager* SocketManager::Instance = nullptr;

namespace {

// The address is read once, when MakeSocket builds the client; changing it later does not move a
// socket that already exists.
std::string& ServerUrl() {
    static std::string url = "ws://127.0.0.1:3000";
    return url;
}

// An empty function means the real client, which is why storing nullptr restores the default.
SocketManager::SocketFactory& Factory() {
    static SocketManager::SocketFactory factory;
    return factory;
}

// A factory may return null; socketIO then stays null, and the methods that use it test for that.
std::unique_ptr<net::Socket> MakeSocket() {
    if (Factory()) return Factory()();
    net::SocketIoOptions options;
    options.url = ServerUrl();
    return std::make_unique<net::SocketIoClient>(std::move(options));
}

// An object without a parent is its own root. OnEnable needs the topmost object, so that the whole
// tree holding this component is kept across scene loads.
engine::GameObject& RootOf(engine::GameObject& object) {
    engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    return *root;
}

}  // namespace

void SocketManager::SetServerUrl(std::string url) {
    ServerUrl() = std::move(url);
}

void SocketManager::SetSocketFactory(SocketFactory factory) {
    Factory() = std::move(factory);
}

std::vector<SocketManager::Route>& SocketManager::Routes() {
    // The registration order; each folder fills in the handlers it defines (SetHandler).
    static std::vector<Route> routes{
        {"onlineCount", nullptr},    {"signin", nullptr},          {"signup", nullptr},
        {"signout", nullptr},        {"allLeagues", nullptr},      {"allTeamLeagues", nullptr},
        {"waitingFriends", nullptr}, {"acceptedFriends", nullptr}, {"friendRequest", nullptr},
        {"friendAccepted", nullptr}, {"friendDeclined", nullptr},  {"friendRemove", nullptr},
        {"friendUpdate", nullptr},   {"userLeagues", nullptr},     {"teamShow", nullptr},
        {"teamAccept", nullptr},     {"teamDecline", nullptr},     {"teamBanishUser", nullptr},
        {"teamBanish", nullptr},     {"teamDismiss", nullptr},     {"teamCreate", nullptr},
        {"teamList", nullptr},       {"teamFind", nullptr},        {"teamLeave", nullptr},
        {"teamLeagues", nullptr},    {"discSelect", nullptr},      {"discBuy", nullptr},
        {"userInfo", nullptr},       {"roomFound", nullptr},       {"roomUpdate", nullptr},
        {"roomLeave", nullptr},      {"matchInvite", nullptr},     {"matchInviteAccepted", nullptr},
        {"notification", nullptr},   {"trainingPlay", nullptr},    {"trainingExit", nullptr},
        {"teamRequest", nullptr},    {"daily", nullptr},           {"updateCoinAndTicket", nullptr},
    };
    return routes;
}

// Built once, on the first call. SetHandler changes only a route's handler, never its name or
// place, so the cached list stays right.
const std::vector<std::string>& SocketManager::HandledEvents() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Route& r : Routes()) out.emplace_back(r.event);
        return out;
    }();
    return names;
}

// Compares the text of the names. Giving a handler twice keeps the later one, and an unknown name
// leaves the table as it was. A call after RegisterHandlers has no effect on the socket, which by
// then holds copies of the routes.
void SocketManager::SetHandler(std::string_view event, EventHandler handler) {
    for (Route& route : Routes())
        if (event == route.event) {
            route.handler = handler;
            return;
        }
    spdlog::error("connection: \"{}\" is not an event of the routing table", event);
}

// The static empty string gives the returned reference something lasting to point to when there is
// no socket.
const std::string& SocketManager::SocketId() const {
    static const std::string none;
    return socketIO ? socketIO->Id() : none;
}

// A second object returns before making a socket. The other lifecycle methods compare Instance
// with this, so its destruction cannot close the first object's connection.
void SocketManager::Awake() {
    if (Instance) {
        // The holder is found by name, so this only happens with a broken scene or template.
        spdlog::error(
            "connection: a second SocketManager on \"{}\" stays idle; the first one keeps the connection",
            gameObject().Path());
        return;
    }
    Instance = this;
    socketIO = MakeSocket();
}

void SocketManager::OnEnable() {
    if (Instance != this) return;
    // Number text is locale-independent in net/Json.h; this keeps any C formatting on the decimal point too.
    std::setlocale(LC_NUMERIC, "C");
    engine::App::Get().scenes().DontDestroyOnLoad(RootOf(gameObject()));
}

void SocketManager::Start() {
    if (Instance != this) return;
    RegisterHandlers();
    if (socketIO)
        socketIO->SetConnectionListener(
            [this](const net::ConnectionEvent& change) { OnConnectionChange(change); });
    // Events are delivered only from now on: until the handlers are registered they wait in the
    // client's queue (the server greets a new connection with "onlineCount" at once).
    pollHook_ = engine::App::Get().AddFrameHook([this] {
        if (socketIO) socketIO->Poll();
    });
    if (StoredPrefs::GetInt("autoLogin") == 1) StartRoutine(AutoLoginDelay());
}

void SocketManager::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    // The hook captures this, so it has to go before the object does. An id of 0 means Start never
    // added one, and the application itself may already be gone during shutdown.
    if (pollHook_ && engine::App::Exists()) engine::App::Get().RemoveFrameHook(pollHook_);
    pollHook_ = 0;
    socketIO.reset();
}

// The flag is set only once a socket exists, and it keeps a repeated call from binding each event
// twice.
void SocketManager::RegisterHandlers() {
    if (handlersRegistered_ || !socketIO) return;
    handlersRegistered_ = true;
    for (const Route& route : Routes()) {
        if (!route.handler) {
            spdlog::error("connection: no handler was given for \"{}\"; the event is not handled",
                          route.event);
            continue;
        }
        // The route is captured by value. An exception from one handler is logged here instead of
        // escaping into the poll, but whatever the handler changed before throwing stays changed.
        socketIO->On(route.event, [this, route](const net::Json& payload) {
            try {
                (this->*route.handler)(payload);
            } catch (const std::exception& ex) {
                spdlog::error("server event \"{}\": handler failed: {}", route.event, ex.what());
            }
        });
    }
}

// The flag is set after the wait, directly before the request, so a sign-in made by hand during
// the delay does not find it set.
engine::Routine SocketManager::AutoLoginDelay() {
    co_await engine::Wait(0.4f);
    nextSigninAutomatic_ = true;
    Signin(StoredPrefs::GetString("username"), StoredPrefs::GetString("password"));
}

void SocketManager::OnConnectionChange(const net::ConnectionEvent& change) {
    using Kind = net::ConnectionEvent::Kind;
    // With no user yet, as on a first connect, resigning_ becomes false. After a drop that kept
    // the user it becomes true, and a new disconnect or a refusal clears it.
    if (change.kind == Kind::Connected) {
        // The connect preamble (the sign-in of the signed-in user) went out first on this connection.
        resigning_ = UserManager::user != nullptr;
        connectionEnded = false;
        engine::Notice<ConnectionRestored>::Publish({});
        return;
    }
    if (change.kind != Kind::Disconnected) return;
    resigning_ = false;
    // The server takes a lost connection out of its room; the client's room is gone with it.
    if (UserManager::room || UserManager::team) {
        spdlog::info("connection: lost ({}); the client leaves its room too", change.detail);
        UserManager::room.reset();
        UserManager::team.reset();
    }
    if (!change.willRetry) {
        // The server ended the session ("io server disconnect": another device took it over): no
        // reconnection follows, so nobody is signed in here any more.
        connectionEnded = true;
        // The user and the preamble go together: a preamble left behind would still carry the old
        // sign-in. The notice follows last, so its receivers already find the signed-out state.
        if (UserManager::user) {
            spdlog::warn("connection: the server ended the session ({}); signed out here", change.detail);
            UserManager::Clear();
            if (socketIO) socketIO->ClearConnectPreamble();
            engine::Notice<SignedOut>::Publish({});
        }
    }
    // Sent for a drop that will be retried and for an ended session alike; connectionEnded, set
    // above, tells the two apart.
    engine::Notice<ConnectionLost>::Publish({change.detail});
}

// Clearing resigning_ makes the next notification an ordinary one again. The socket stays open,
// unlike when the server ends the session, so connectionEnded is not touched.
void SocketManager::EndRefusedSession() {
    resigning_ = false;
    spdlog::warn(
        "connection: the server refused the sign-in sent again after the reconnect; signed out here");
    UserManager::Clear();
    if (socketIO) socketIO->ClearConnectPreamble();
    engine::Notice<SignedOut>::Publish({});
}

// Without a socket the request is dropped with a log line, not kept for later.
void SocketManager::Send(const char* event, const net::Json& payload) {
    if (!socketIO) {
        spdlog::warn("connection: \"{}\" not sent: no connection object", event);
        return;
    }
    socketIO->Emit(event, payload);
}

void SocketManager::SendMyIdOnly(const char* event) {
    auto id = MyId(event);
    if (!id) return;
    net::Json payload = net::Json::object();
    payload["myID"] = *id;
    Send(event, payload);
}

// Both failures give nullopt and have already been logged under the request's name, so callers
// just return.
std::optional<std::int32_t> SocketManager::MyId(const char* request) const {
    if (!UserManager::user) {
        spdlog::warn("connection: \"{}\" not sent: no user is signed in", request);
        return std::nullopt;
    }
    auto id = net::GetInt(*UserManager::user, "id");
    if (!id) spdlog::warn("connection: \"{}\" not sent: the user record has no numeric \"id\"", request);
    return id;
}

// Returns a copy, so the text outlives a later change of the record. Signed out, missing key and
// empty text look the same to the caller.
std::string SocketManager::UserText(const char* key) {
    if (!UserManager::user) return {};
    const std::string* text = net::GetString(*UserManager::user, key);
    return text ? *text : std::string();
}

// A request that arrives during a pending load is dropped, not queued. The signed-out limiter is
// one static shared by the events that come through here.
void SocketManager::LoadSceneFor(const char* event, const char* scene) {
    auto& scenes = engine::App::Get().scenes();
    if (!UserManager::SignedIn()) {
        static net::LogLimiter signedOut;
        signedOut.Warn("server event \"{}\" ignored: no user is signed in", event);
        return;
    }
    if (scenes.loadPending()) {
        spdlog::warn("server event \"{}\": a scene load is already pending; \"{}\" is not loaded", event,
                     scene);
        return;
    }
    scenes.LoadScene(scene);
}

void SocketManager::OnOnlineCount(const net::Json& e) {
    EventPayload p("onlineCount", e);
    auto c = p.Int("c");
    if (!p.ok()) return;
    // Int truncates, so a "c" of 12.9 is stored as 12. The optional may be read only after ok()
    // has passed.
    onlineCount = *c;
    engine::Notice<OnlineCountChanged>::Publish({});
}

// Each field is optional, but one bad field blocks both: a valid "co" beside a text "ti" changes
// nothing. An empty object passes and still publishes the notice.
void SocketManager::OnUpdateCoinAndTicket(const net::Json& e) {
    EventPayload p("updateCoinAndTicket", e);
    p.RequireObject();
    std::optional<float> co, ti;
    if (p.Has("co")) co = p.Float("co");
    if (p.Has("ti")) ti = p.Float("ti");
    if (!p.ok()) return;
    if (!UserManager::user) return;  // signed out: nothing to update
    net::Json& user = *UserManager::user;
    // The float only proves that the value is a number; the original JSON value is stored, because
    // a float would turn 16777217 into 16777216.
    if (co) user["co"] = e["co"];
    if (ti) user["ti"] = e["ti"];
    engine::Notice<CoinsAndTicketsChanged>::Publish({});
}

void SocketManager::OnNotification(const net::Json& e) {
    EventPayload p("notification", e);
    const std::string* msg = p.String("msg");
    if (!p.ok()) return;
    // The server answers a sign-in with "signin" or with a refusal; while the sign-in sent again after a
    // reconnect waits for its answer, a notification is that refusal.
    if (resigning_) EndRefusedSession();
    if (!InMenuScene()) {
        static net::LogLimiter outside;
        outside.Warn("notification dropped outside the menu: {}", net::ForLog(*msg));
        return;
    }
    engine::Notice<NotificationArrived>::Publish({*msg});
}

// Works at any time: without a connection object it reports 0, false and "", and absent records
// become null.
net::Json ClientStateJson() {
    auto orNull = [](const std::shared_ptr<net::Json>& p) { return p ? *p : net::Json(); };
    net::Json state = net::Json::object();
    // This is a copy, so masking the credential below leaves the real user record intact.
    net::Json user = orNull(UserManager::user);
    // The credential never leaves the process through the control interface.
    if (user.is_object() && user.contains("pw")) user["pw"] = "***";
    state["user"] = std::move(user);
    state["room"] = orNull(UserManager::room);
    state["team"] = UserManager::team ? net::Json(*UserManager::team) : net::Json();
    state["waitingFriends"] = orNull(UserManager::waitingFriends);
    state["acceptedFriends"] = orNull(UserManager::acceptedFriends);
    SocketManager* sm = SocketManager::Instance;
    state["onlineCount"] = sm ? sm->onlineCount : 0;
    state["connected"] = sm && sm->socketIO && sm->socketIO->IsConnected();
    state["socketId"] = sm ? sm->SocketId() : std::string();
    return state;
}

void SocketManager::Register() {
    engine::templates::RegisterComponent(
        "SocketManager",
        [](engine::GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<SocketManager>();
        });
}

// Testing Exists first lets this be called with no application running; the answer is then false.
bool InMenuScene() {
    return engine::App::Exists() && engine::App::Get().scenes().activeName() == "Menu";
}

// Fills eight of the table's routes; the others stay null until their own folders call SetHandler.
// The order here does not matter, since each handler goes to its event's fixed place.
void RegisterConnectionComponents() {
    SocketManager::Register();
    for (auto [event, handler] : std::initializer_list<std::pair<const char*, SocketManager::EventHandler>>{
             {"onlineCount", &SocketManager::OnOnlineCount},
             {"signin", &SocketManager::OnSignin},
             {"signup", &SocketManager::OnSignup},
             {"signout", &SocketManager::OnSignout},
             {"notification", &SocketManager::OnNotification},
             {"trainingPlay", &SocketManager::OnTrainingPlay},
             {"trainingExit", &SocketManager::OnTrainingExit},
             {"updateCoinAndTicket", &SocketManager::OnUpdateCoinAndTicket}})
        SocketManager::SetHandler(event, handler);
}
