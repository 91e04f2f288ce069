// Feeds arbitrary payloads to every handler of the connection object through a FakeSocket.
//
// Input: up to eight lines, each "<event byte><screen byte><payload JSON>". The event byte picks one of
// the 39 handled events, the screen byte the menu screen (and pop-up) the hooks report, so the routing
// branches are reached too. Every input starts from the same signed-in state in the menu scene.
// Invariants: no sanitizer finding, no exception escapes a handler, the user record stays an object or
// none and the friend lists stay arrays or none.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "connection/Constants.h"
#include "connection/ScreenHooks.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "support/FakeSocket.h"

namespace {

const char* const kScreens[] = {"Main",         "Play",         "Friends",  "Shop",
                                "Leagues-Play", "Leagues-Team", "Settings", ""};

// Hooks that read what they are given, so a reference to a dead or wrong value shows up under ASan.
class TouchingHooks final : public ScreenHooks {
  public:
    std::string screen = "Main";
    bool lobby = false;
    size_t touched = 0;
    std::string CurrentScreenName() const override { return screen; }
    std::string PopupScreenName() const override { return screen == "Settings" ? "Settings" : ""; }
    bool PlayFriendLobbyOpen() const override { return lobby; }
    bool PlayInvitePanelOpen() const override { return lobby; }
    void ShowNotification(const std::string& msg) override { touched += msg.size(); }
    void ShowMatchInvite(std::int32_t, const std::string& name, const std::string& rname) override {
        touched += name.size() + rname.size();
    }
    void PlaySetLeaderboard(const net::Json& rows) override { touched += rows.dump().size(); }
    void LeaguesSetMyLeaderboard(const net::Json& rows) override { touched += rows.dump().size(); }
    void LeaguesSetListSelectedLeague(const net::Json& rows) override { touched += rows.dump().size(); }
    void FriendsInfoLoad(const net::Json& p) override { touched += p.dump().size(); }
    void TeamShowLoad(const net::Json& t) override { touched += t.dump().size(); }
    void TeamListLoad(const net::Json& t) override { touched += t.dump().size(); }
    void TeamFindLoad(const net::Json& t) override { touched += t.dump().size(); }
    void GameDestroyPlayer(const std::string& id) override { touched += id.size(); }
    void MainSetCoinAndTicket() override { Touch(UserManager::user); }
    void PlayFindMatchUpdate() override { Touch(UserManager::room); }
    void PlayPrePlayInviteUpdate() override { Touch(UserManager::acceptedFriends); }
    void FriendsShowFriends() override { Touch(UserManager::acceptedFriends); }
    void FriendsRefreshWaitingList() override { Touch(UserManager::waitingFriends); }

  private:
    void Touch(const std::shared_ptr<net::Json>& value) { touched += value ? value->dump().size() : 0; }
};

struct World {
    std::unique_ptr<engine::App> app;
    testsupport::FakeSocket* socket = nullptr;
    TouchingHooks* hooks = nullptr;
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
        if (!w.app->resources().Load(error)) {
            std::fprintf(stderr, "fuzz_handlers: assets: %s\n", error.c_str());
            std::abort();
        }
        RegisterConnectionComponents();
        auto hooks = std::make_unique<TouchingHooks>();
        w.hooks = hooks.get();
        InstallScreenHooks(std::move(hooks));
        static testsupport::FakeSocket* made = nullptr;
        SocketManager::SetSocketFactory([] {
            auto s = std::make_unique<testsupport::FakeSocket>();
            s->SetId("me");
            s->SetConnected(true);
            made = s.get();
            return s;
        });
        w.app->scenes().Register("Menu", [](engine::Scene& s) {
            s.CreateRoot("Canvas");
            if (engine::App::Get().scenes().Find("UserManager")) return;
            std::string e;
            auto holder =
                engine::templates::Build(*engine::App::Get().resources().GetTemplate("UserManager"), e);
            if (holder) s.AdoptRoot(std::move(holder));
            Constants::Init();
        });
        for (const char* name : {"Online", "Offline"})
            w.app->scenes().Register(name, [](engine::Scene& s) { s.CreateRoot("Canvas"); });
        w.app->scenes().LoadScene("Menu");
        w.app->Frame(0.02f);
        w.app->Frame(0.02f);
        w.socket = made;
        if (!w.socket || !SocketManager::Instance) std::abort();
        return w;
    }();
    return world;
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
    World& w = Setup();
    ResetState(w);
    const auto& events = SocketManager::HandledEvents();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int line = 0; line < 8 && input.size() >= 2; ++line) {
        size_t end = input.find('\n');
        std::string_view record = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (record.size() < 2) continue;
        const std::string& event = events[static_cast<unsigned char>(record[0]) % events.size()];
        unsigned char screen = static_cast<unsigned char>(record[1]);
        w.hooks->screen = kScreens[screen % std::size(kScreens)];
        w.hooks->lobby = (screen & 0x80) != 0;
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
