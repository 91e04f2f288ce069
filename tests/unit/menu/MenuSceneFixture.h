#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SceneSetup.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/Main.h"
#include "menu/Menu.h"
#include "menu/Settings.h"
#include "support/ClientState.h"
#include "support/FakeSocket.h"
#include "support/HeadlessApp.h"

// The real "Menu" scene on a headless engine with a fixed 0.02 s frame, its connection object talking to a
// FakeSocket, the preferences in memory and nobody signed in.
class MenuSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetClientState();
        SocketManager::SetSocketFactory([this] {
            auto s = std::make_unique<testsupport::FakeSocket>();
            s->SetConnected(true);
            socket = s.get();
            return s;
        });
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app::RegisterGameComponents();  // every screen the menu may open, as the program has them
        app->scenes().Register("Menu", [](engine::Scene& s) {
            const nlohmann::json* scene = engine::App::Get().resources().GetScene("Menu");
            ASSERT_NE(scene, nullptr);
            for (const auto& root : (*scene)["roots"]) {
                std::string e;
                auto o = engine::templates::Build(root, e);
                ASSERT_TRUE(o) << e;
                s.AdoptRoot(std::move(o));
            }
        });
        app->scenes().Register("Online", [](engine::Scene&) {});
        app->scenes().LoadScene("Menu");
        app->Frame(0.0f);
        app->Frame(0.02f);  // the connection object's first frame registers its handlers
        ASSERT_NE(Menu::Instance, nullptr);
        ASSERT_NE(socket, nullptr);
        socket->ClearEmits();
    }
    void TearDown() override {
        app.reset();
        testsupport::ResetClientState();
    }

    engine::GameObject& canvas() { return *Menu::Instance->canvas; }
    // The first active element of that name in the menu, or nullptr.
    engine::GameObject* Find(std::string_view name) { return canvas().FindActiveDeep(name); }
    engine::Text& TextOf(std::string_view name) {
        engine::GameObject* o = canvas().FindDeep(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<engine::Text>();
    }
    // Presses the active button of that name, as a release over it would.
    void Click(std::string_view name) {
        engine::GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << "no active " << name;
        auto* b = o->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << name << " is no button";
        b->Click();
    }
    void RunFor(double seconds) { testsupport::RunFor(*app, seconds); }
    std::string CurrentScreen() {
        engine::GameObject* s = Menu::Instance->currentScreen.get();
        return s ? s->name() : "";
    }
    int CountNamed(std::string_view name) {
        int n = 0;
        for (auto& c : canvas().children())
            if (c->name() == name && !c->destroyed()) ++n;
        return n;
    }

    // A complete user record as the server sends it in the sign-in answer.
    static net::Json UserRecord() {
        return net::Json::parse(
            R"({"id": 12, "u": "ali", "pw": "t0k3n", "ns": "Ali Veli", "e": "ali@example.com",
            "c": "TR", "dai": false, "co": 1500, "ti": 3, "d": "0", "bd": "0,", "lm": "w,l,d,", "le": 6,
            "w": 10, "l": 4, "g": 16, "wr": 57.4, "t": -1, "tl": 0, "tw": "", "day": 1})");
    }
    // The server's sign-in answer with `record`, delivered on the next frame.
    void ServerSignsIn(const net::Json& record) {
        net::Json e = net::Json::object();
        e["data"] = record;
        socket->Inject("signin", e);
        app->Frame(0.02f);
    }

    std::unique_ptr<engine::App> app;
    testsupport::FakeSocket* socket = nullptr;
};
