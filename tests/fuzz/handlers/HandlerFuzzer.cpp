// Feeds arbitrary payloads to every server-event handler of the program through a FakeSocket, read as
// the real client reads a frame (depth limit, lone surrogates): the connection object's 39, which every
// folder gives it (friends, teams, leagues, economy, invitations, rooms...), and the match controller's 11,
// in the real menu and match scenes.
//
// Input: up to eight lines, each "<event byte><place byte><payload JSON>". The event byte picks one of
// the 50 events, the place byte where the client is: 0 to 9 a menu screen of the screen table (with its
// high bit the waiting-room pop-up is open over the play screen), 10 an online match, so the routing
// branches are reached too. Every input starts from the same signed-in state in the menu scene.
// Invariants: no sanitizer finding, no exception escapes a handler, the user record stays an object or
// none and the friend lists stay arrays or none.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/SceneSetup.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "match/Game.h"
#include "menu/Menu.h"
#include "play/Play.h"
#include "support/FakeSocket.h"

namespace {

struct World {
    std::unique_ptr<engine::App> app;
    testsupport::FakeSocket* socket = nullptr;
};

World& Setup() {
    static World world = [] {
        spdlog::set_level(spdlog::level::off);
        World w;
        engine::AppOptions o;
        o.headless = true;
        o.fixedDt = 0.02;
        o.paceToRealClock = false;
        o.assetsDir = DISCSOCCER_SOURCE_DIR "/assets";
        w.app = std::make_unique<engine::App>(o);
        std::string error;
        // Components first: the scenes' templates are checked against them.
        app::RegisterGameComponents();
        if (!w.app->resources().Load(error) || !app::RegisterScenes(*w.app, error)) {
            std::fprintf(stderr, "fuzz_handlers: assets: %s\n", error.c_str());
            std::abort();
        }
        engine::PhysicsWorld::Install(*w.app);
        static testsupport::FakeSocket* made = nullptr;
        SocketManager::SetSocketFactory([] {
            auto s = std::make_unique<testsupport::FakeSocket>();
            s->SetId("me");
            s->SetConnected(true);
            made = s.get();
            return s;
        });
        w.app->scenes().LoadScene("Menu");
        w.app->Frame(0.02f);
        w.app->Frame(0.02f);
        w.socket = made;
        if (!w.socket || !SocketManager::Instance || !Menu::Instance) std::abort();
        return w;
    }();
    return world;
}

constexpr int kMatch = 10;  // the place byte's value for an online match

// Every event the fuzzer picks from: the connection object's, then the match controller's.
const std::vector<std::string>& AllEvents() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list = SocketManager::HandledEvents();
        for (const auto& e : Game::HandledEvents()) list.push_back(e);
        return list;
    }();
    return all;
}

// Enters the online match of "me" (red, the owner) with one member on each side, once per input.
void EnterMatch(World& w) {
    if (w.app->scenes().activeName() == "Online" && Game::Instance) return;
    UserManager::room = std::make_shared<net::Json>(net::Json::parse(
        R"({"n":"room1","o":"me","s":"passive","h":0,"red":[{"id":"me","u":"ali","d":"4","lm":"","tn":""},)"
        R"({"id":"r2","u":"veli","d":"2","lm":"","tn":""}],"blue":[{"id":"b1","u":"ayse","d":"3","lm":"",)"
        R"("tn":"x"}]})"));
    UserManager::team = "red";
    w.app->scenes().LoadScene("Online");
    w.app->Frame(0.02f);
    w.app->Frame(0.02f);
}

// Shows screen `id` of the menu's table (the settings pop-up over the main screen for 2, nothing for 5)
// and, on the play screen, the waiting room when `lobby`; kMatch enters the match.
void ShowScreen(World& w, int id, bool lobby) {
    if (id == kMatch) return EnterMatch(w);
    if (w.app->scenes().activeName() != "Menu") {
        w.app->scenes().LoadScene("Menu");
        w.app->Frame(0.02f);
    }
    if (!Menu::Instance) return;
    // The screen showing already stays (opening a screen is most of an input's time), unless a pop-up is
    // asked for or open over it.
    const engine::GameObject* current = Menu::Instance->currentScreen.get();
    int base = id == Menu::kSettings || id == Menu::kSecondPopup ? Menu::kMain : id;
    bool popupOpen =
        Menu::Instance->popupScreen.get() != nullptr || (Play::Instance && Play::Instance->popupScreen);
    const auto& screens = Menu::Instance->screens;
    if (current && !popupOpen && id != Menu::kSettings && !lobby &&
        static_cast<size_t>(base) < screens.size() && current->name() == screens[static_cast<size_t>(base)])
        return;
    Menu::Instance->OpenScreen(base);
    if (id == Menu::kSettings) Menu::Instance->OpenScreen(Menu::kSettings);
    w.app->Frame(0.02f);
    if (lobby && id == Menu::kPlay && Play::Instance) Play::Instance->FindMatchBtn(false);
}

void ResetState(World& w) {
    if (w.app->scenes().activeName() != "Menu") {
        w.app->scenes().LoadScene("Menu");
        w.app->Frame(0.02f);
    }
    UserManager::Clear();
    UserManager::Init(net::Json::parse(
        R"({"id":12,"u":"ali","pw":"tok","dai":false,"co":1500,"ti":3,"d":"4","bd":"0,4,","lm":"w,l,","le":25,)"
        R"("t":5,"tl":3,"to":12,"tw":"5,15,","day":1})"));
    UserManager::acceptedFriends->push_back(UserManager::FriendRecord(
        net::Json::parse(R"({"id":4,"n":"can","t":"-1","ti":-1,"l":25,"tl":-1,"s":1})")));
    UserManager::waitingFriends->push_back(net::Json::parse(R"({"id":3,"name":"veli"})"));
    UserManager::room =
        std::make_shared<net::Json>(net::Json::parse(R"({"n":"room1","o":"me","s":"waiting"})"));
    UserManager::team = "red";
    StoredPrefs::SetInt("autoLogin", 1);
    w.socket->ClearEmits();
}

bool StateIsWellFormed() {
    if (UserManager::user && !UserManager::user->is_object()) return false;
    for (const auto* list : {&UserManager::waitingFriends, &UserManager::acceptedFriends})
        if (*list && !(*list)->is_array()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // The event lists first: statics made before the world outlive it, and the match controller reads
    // its list when the world's app destroys a match scene at exit.
    const auto& events = AllEvents();
    World& w = Setup();
    ResetState(w);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int line = 0; line < 8 && input.size() >= 2; ++line) {
        size_t end = input.find('\n');
        std::string_view record = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (record.size() < 2) continue;
        const std::string& event = events[static_cast<unsigned char>(record[0]) % events.size()];
        unsigned char screen = static_cast<unsigned char>(record[1]);
        ShowScreen(w, (screen & 0x7f) % 11, (screen & 0x80) != 0);
        std::string_view payload = record.substr(2);
        if (payload.empty())
            w.socket->Inject(event);
        else if (!w.socket->InjectRaw(event, payload))
            w.socket->Inject(event, net::Json(std::string(payload)));  // not JSON: deliver it as a string
        w.app->Frame(0.02f);
        if (w.socket->HandlerFailures() != 0 || !StateIsWellFormed()) std::abort();
    }
    return 0;
}
