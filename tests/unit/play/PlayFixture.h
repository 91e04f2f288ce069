#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SceneSetup.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "menu/MenuComponents.h"
#include "play/Play.h"
#include "play/PlayComponents.h"
#include "support/ClientState.h"
#include "support/FakeSocket.h"
#include "support/HeadlessApp.h"

// A player entry as the server sends it.
inline net::Json Player(const std::string& id, const std::string& name, const std::string& disc,
                        const std::string& lm) {
    return {{"id", id}, {"u", name}, {"d", disc}, {"lm", lm}, {"tn", ""}};
}
// A room as the server sends it.
inline net::Json Room(net::Json red, net::Json blue = net::Json::array(), int h = 0,
                      const std::string& owner = "me", const std::string& state = "waiting",
                      const std::string& name = "room1") {
    return {{"n", name},
            {"o", owner},
            {"s", state},
            {"h", h},
            {"red", std::move(red)},
            {"blue", std::move(blue)}};
}

// A headless engine on the real assets with a "Menu" scene whose canvas carries the real menu shell, the
// real connection object on a FakeSocket (socket id "me"), and the real play screen opened as screen 1.
class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app::RegisterGameComponents();  // every component and event handler, as the program has them
        testsupport::ResetClientState();
        testsupport::UseFakeSockets([this](testsupport::FakeSocket* s) { sockets.push_back(s); });
        app->scenes().Register("Menu", [](engine::Scene& s) { BuildCanvas(s); });
        app->scenes().Register("Online", [](engine::Scene& s) { s.CreateRoot("Canvas"); });
    }

    void TearDown() override {
        app.reset();
        testsupport::ResetClientState();
    }

    // A canvas with the menu shell; screen 1 is the play screen.
    static void BuildCanvas(engine::Scene& s) {
        std::string e;
        auto canvas = engine::templates::Build(
            nlohmann::json::parse(R"({"name": "Canvas", "rect": "stretch", "canvas": {},
                "components": [{"type": "Menu", "screens": ["Main", "Play"]}]})"),
            e);
        ASSERT_TRUE(canvas) << e;
        s.AdoptRoot(std::move(canvas));
    }

    // Enters the menu, signs in with `record` (JSON text of the user record) and opens the play screen.
    void OpenPlay() { OpenPlay(DefaultUser()); }
    void OpenPlay(const std::string& record) {
        app->scenes().LoadScene("Menu");
        app->Frame(0.02f);
        app->Frame(0.02f);  // the connection object's first frame: its handlers are registered
        DeliverRaw("signin", R"({"data":)" + record + "}");
        ASSERT_NE(Menu::Instance, nullptr);
        screen = Menu::Instance->OpenScreen(Menu::kPlay);
        ASSERT_NE(screen, nullptr);
        app->Frame(0.02f);
        ASSERT_EQ(Play::Instance, screen->GetComponent<Play>());
    }
    static std::string DefaultUser(int tickets = 3, const std::string& lm = "w,l,d,") {
        return R"({"id":12,"u":"ali","pw":"tok","c":"TR","dai":false,"co":1500,"ti":)" +
               std::to_string(tickets) + R"(,"d":"4","bd":"0,4,","lm":")" + lm +
               R"(","le":25,"t":-1,"tl":-1,"tw":""})";
    }
    Play& play() { return *Play::Instance; }

    // Opens the waiting room and waits for its opening animation (0.6 s), after which its buttons work.
    engine::GameObject& OpenWaitingRoom(bool special = false) {
        play().FindMatchBtn(special);
        RunFor(0.7);
        EXPECT_TRUE(play().popupScreen);
        return *play().popupScreen;
    }

    testsupport::FakeSocket& socket() { return *sockets.back(); }
    // Plays the server: the event is delivered on the next frame's poll.
    void Deliver(const std::string& event, const net::Json& payload) {
        socket().Inject(event, payload);
        app->Frame(0.02f);
    }
    void DeliverRaw(const std::string& event, const std::string& json) {
        ASSERT_TRUE(socket().InjectRaw(event, json)) << json;
        app->Frame(0.02f);
    }
    void RunFor(double seconds) { testsupport::RunFor(*app, seconds); }
    bool Sent(const std::string& wire) const {
        for (const std::string& e : sockets.back()->Emits())
            if (e == wire) return true;
        return false;
    }
    bool SentEvent(const std::string& event) const {
        for (const std::string& e : sockets.back()->Emits())
            if (e.rfind("42[\"" + event + "\"", 0) == 0) return true;
        return false;
    }

    // Element helpers, by the names the game gives them.
    static engine::GameObject* Find(engine::GameObject& root, const std::string& path) {
        engine::GameObject* o = root.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static bool Shown(engine::GameObject& root, const std::string& path) {
        engine::GameObject* o = Find(root, path);
        return o && o->activeSelf();
    }
    static std::string TextOf(engine::GameObject& root, const std::string& path) {
        engine::GameObject* o = Find(root, path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    static const engine::Sprite* SpriteOf(engine::GameObject& root, const std::string& path) {
        engine::GameObject* o = Find(root, path);
        auto* i = o ? o->GetComponent<engine::Image>() : nullptr;
        return i ? i->sprite : nullptr;
    }
    const engine::Sprite* Sprite(const std::string& name) const { return app->resources().GetSprite(name); }
    // How many notifications are on the menu canvas, and the text of the newest.
    int Notifications(std::string* newest = nullptr) const {
        int n = 0;
        for (auto& child : Menu::Instance->canvas->children())
            if (child->name() == "Notification" && !child->destroyed()) {
                ++n;
                if (newest) *newest = TextOf(*child, "Panel/NotificationText");
            }
        return n;
    }

    std::unique_ptr<engine::App> app;
    std::vector<testsupport::FakeSocket*> sockets;
    engine::GameObject* screen = nullptr;
};
