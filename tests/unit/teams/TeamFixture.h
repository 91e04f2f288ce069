#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SceneSetup.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "support/ClientState.h"
#include "support/FakeSocket.h"
#include "support/HeadlessApp.h"
#include "teams/Team.h"
#include "teams/TeamRules.h"

// The real "Menu" scene on a headless engine with fixed 0.02 s frames, its connection object on a FakeSocket,
// a user signed in with the record the test gives, and the real team screen opened as screen 3.
class TeamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetClientState();
        testsupport::UseFakeSockets([this](testsupport::FakeSocket* s) { socket = s; });
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app::RegisterGameComponents();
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
        app->scenes().LoadScene("Menu");
        app->Frame(0.0f);
        app->Frame(0.02f);  // the connection object's first frame registers its handlers
        ASSERT_NE(Menu::Instance, nullptr);
        ASSERT_NE(socket, nullptr);
    }
    void TearDown() override {
        engine::Tween::KillAll();
        app.reset();
        SocketManager::SetSocketFactory(nullptr);
        testsupport::ResetClientState();
    }

    // User 12, in team 5 (league 3) when `team` is 5, owner of it when `owner` is 12; "tw" as given.
    static std::string Record(int team = -1, int owner = -1, const std::string& tw = "") {
        std::string r =
            R"({"id":12,"u":"ali","pw":"tok","c":"TR","dai":false,"co":1500,"ti":3,"d":"0","bd":"0,","lm":"",)"
            R"("le":25,"t":)" +
            std::to_string(team) + R"(,"tl":3,)";
        if (owner != -1) r += R"("to":)" + std::to_string(owner) + ",";
        return r + R"("tw":")" + tw + R"("})";
    }
    // Signs in with `record` and opens the team screen.
    void OpenTeam(const std::string& record = Record()) {
        DeliverRaw("signin", R"({"data":)" + record + "}");
        Menu::Instance->OpenScreen(Menu::kTeam);
        app->Frame(0.02f);
        ASSERT_NE(Team::Instance, nullptr);
        socket->ClearEmits();
    }
    Team& team() { return *Team::Instance; }
    engine::GameObject* Dialog() { return team().popupScreen.get(); }
    // Presses a screen button and lets its dialog open (0.6 s), after which its buttons work.
    engine::GameObject& OpenDialogWith(void (Team::*button)()) {
        (team().*button)();
        RunFor(0.7);
        EXPECT_NE(Dialog(), nullptr);
        return *Dialog();
    }

    void DeliverRaw(const std::string& event, const std::string& json) {
        ASSERT_TRUE(socket->InjectRaw(event, json)) << json;
        app->Frame(0.02f);
    }
    void RunFor(double seconds) { testsupport::RunFor(*app, seconds); }
    const std::vector<std::string>& Emits() const { return socket->Emits(); }

    // Elements by name below `root`.
    static engine::GameObject& At(engine::GameObject& root, const std::string& name) {
        engine::GameObject* o = root.FindDeep(name);
        if (!o) ADD_FAILURE() << "no " << name << " below " << root.name();
        static engine::GameObject none("none");
        return o ? *o : none;
    }
    static bool Shown(engine::GameObject& root, const std::string& name) {
        return At(root, name).activeSelf();
    }
    static std::string TextOf(engine::GameObject& root, const std::string& name) {
        auto* t = At(root, name).GetComponent<engine::Text>();
        return t ? t->text : "<no text>";
    }
    static void Click(engine::GameObject& root, const std::string& name) {
        auto* b = At(root, name).GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << name;
        b->Click();
    }
    // The names of the rows a list content holds now, in order.
    static std::vector<std::string> Rows(engine::GameObject& content) {
        std::vector<std::string> names;
        for (const auto& c : content.children())
            if (!c->destroyed() && c->activeSelf()) names.push_back(c->name());
        return names;
    }
    // The text of the newest notification on the menu canvas ("" when none).
    std::string Notification() {
        std::string text;
        for (const auto& c : Menu::Instance->canvas->children())
            if (c->name() == "Notification" && !c->destroyed()) text = TextOf(*c, "NotificationText");
        return text;
    }
    void CloseNotifications() {
        for (const auto& c : Menu::Instance->canvas->children())
            if (c->name() == "Notification") engine::GameObject::Destroy(c.get());
        engine::Tween::KillAll();
        app->Frame(0.02f);
    }

    std::unique_ptr<engine::App> app;
    testsupport::FakeSocket* socket = nullptr;
};
