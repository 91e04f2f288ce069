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
#include "support/ClientState.h"
#include "support/FakeSocket.h"
#include "support/HeadlessApp.h"
#include "support/NoticeLog.h"

// A headless engine on the real assets, a "Menu" scene that creates the connection holder from its
// template the way the menu does (once), empty "Online" and "Offline" scenes, a FakeSocket for every
// connection the SocketManager makes, every folder's event handlers as the program gives them, and a log
// of the notices the connection publishes for the screens.
class ConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app::RegisterGameComponents();
        testsupport::ResetClientState();
        testsupport::UseFakeSockets([this](testsupport::FakeSocket* s) { sockets.push_back(s); });
        notices = &testsupport::NoticeLog::Attach(*app);
        testsupport::RegisterMenuWithConnection(*app);
        for (const char* name : {"Online", "Offline"})
            app->scenes().Register(name, [](engine::Scene& s) { s.CreateRoot("Canvas"); });
    }

    void TearDown() override {
        app.reset();
        testsupport::ResetClientState();
    }

    // Loads the menu and runs its first frame (the connection object registers its handlers).
    void EnterMenu() {
        app->scenes().LoadScene("Menu");
        app->Frame(0.02f);  // the load happens at the end of this frame
        app->Frame(0.02f);  // first frame of the menu: Start
    }
    void LoadScene(const char* name) {
        app->scenes().LoadScene(name);
        app->Frame(0.02f);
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
    // Signs in as user 12 ("ali") with a typical record.
    void SignIn(const std::string& extra = "") {
        std::string data =
            R"({"id":12,"u":"ali","pw":"tok","ns":"Ali Veli","e":"a@b.c","c":"TR","dai":false,"co":1500,"ti":3,)"
            R"("d":"4","bd":"0,4,","lm":"w,l,","le":25,"w":1,"l":1,"g":2,"wr":50,"t":-1,"tl":-1,"tw":"","day":0)" +
            extra + "}";
        DeliverRaw("signin", R"({"data":)" + data + "}");
    }

    std::unique_ptr<engine::App> app;
    std::vector<testsupport::FakeSocket*> sockets;
    testsupport::NoticeLog* notices = nullptr;
};
