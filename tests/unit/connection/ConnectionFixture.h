#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "connection/Constants.h"
#include "connection/ScreenHooks.h"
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

// Screen hooks that record every call as one line ("PlayUpdateOnlineCount", "ShowNotification msg")
// and report the screen and pop-up names a test sets.
class RecordingHooks final : public ScreenHooks {
  public:
    std::string screen = "Main";
    std::string popup;
    bool friendLobby = false;
    bool invitePanel = false;
    std::vector<std::string> calls;

    std::string CurrentScreenName() const override { return screen; }
    std::string PopupScreenName() const override { return popup; }
    void ShowNotification(const std::string& msg) override { calls.push_back("ShowNotification " + msg); }
    void OpenScreen(int id) override { calls.push_back("OpenScreen " + std::to_string(id)); }
    void ShowMatchInvite(std::int32_t id, const std::string& name, const std::string& rname) override {
        calls.push_back("ShowMatchInvite " + std::to_string(id) + " " + name + " " + rname);
    }
    void MainSetCoinAndTicket() override { calls.push_back("MainSetCoinAndTicket"); }
    void MainSetWaitingFriendCount() override { calls.push_back("MainSetWaitingFriendCount"); }
    void MainSetWaitingTeamCount() override { calls.push_back("MainSetWaitingTeamCount"); }
    void SettingsDrawProfile() override { calls.push_back("SettingsDrawProfile"); }
    void SettingsShowSigninForm() override { calls.push_back("SettingsShowSigninForm"); }
    void CloseSettingsPopup() override { calls.push_back("CloseSettingsPopup"); }
    void PlayUpdateOnlineCount() override { calls.push_back("PlayUpdateOnlineCount"); }
    void PlaySetCoinAndTicket() override { calls.push_back("PlaySetCoinAndTicket"); }
    void PlaySetLeaderboard(const net::Json& rows) override {
        calls.push_back("PlaySetLeaderboard " + std::to_string(rows.size()));
    }
    void PlayFindMatchUpdate() override { calls.push_back("PlayFindMatchUpdate"); }
    void PlayRoomLeft() override { calls.push_back("PlayRoomLeft"); }
    bool PlayFriendLobbyOpen() const override { return friendLobby; }
    bool PlayInvitePanelOpen() const override { return invitePanel; }
    void PlayPrePlayInviteUpdate() override { calls.push_back("PlayPrePlayInviteUpdate"); }
    void PlayCloseInvitePanel() override { calls.push_back("PlayCloseInvitePanel"); }
    void GameDestroyPlayer(const std::string& socketId) override {
        calls.push_back("GameDestroyPlayer " + socketId);
    }
    void LeaguesSetMyLeaderboard(const net::Json& rows) override {
        calls.push_back("LeaguesSetMyLeaderboard " + std::to_string(rows.size()));
    }
    void LeaguesSetListSelectedLeague(const net::Json& rows) override {
        calls.push_back("LeaguesSetListSelectedLeague " + std::to_string(rows.size()));
    }
    void FriendsSetWaitingFriendCount() override { calls.push_back("FriendsSetWaitingFriendCount"); }
    void FriendsRefreshWaitingList() override { calls.push_back("FriendsRefreshWaitingList"); }
    void FriendsShowFriends() override { calls.push_back("FriendsShowFriends"); }
    void FriendsInfoLoad(const net::Json& profile) override {
        calls.push_back("FriendsInfoLoad " + profile.dump());
    }
    void TeamShowLoad(const net::Json&) override { calls.push_back("TeamShowLoad"); }
    void TeamSetWaitingTeamCount() override { calls.push_back("TeamSetWaitingTeamCount"); }
    void TeamRemoveMemberRow(std::int32_t id) override {
        calls.push_back("TeamRemoveMemberRow " + std::to_string(id));
    }
    void TeamListLoad(const net::Json& list) override {
        calls.push_back("TeamListLoad " + std::to_string(list.size()));
    }
    void TeamFindLoad(const net::Json&) override { calls.push_back("TeamFindLoad"); }
    void ShopSetCoinAndTicket() override { calls.push_back("ShopSetCoinAndTicket"); }
    void ShopSetDiscs() override { calls.push_back("ShopSetDiscs"); }
    void InventoryRefreshDiscs() override { calls.push_back("InventoryRefreshDiscs"); }
};

// A headless engine on the real assets, a "Menu" scene that creates the connection holder from its
// template the way the menu does (once), empty "Online" and "Offline" scenes, and a FakeSocket for every
// connection the SocketManager makes.
class ConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        RegisterConnectionComponents();
        testsupport::ResetClientState();
        testsupport::UseFakeSockets([this](testsupport::FakeSocket* s) { sockets.push_back(s); });
        auto hooksOwned = std::make_unique<RecordingHooks>();
        hooks = hooksOwned.get();
        InstallScreenHooks(std::move(hooksOwned));
        testsupport::RegisterMenuWithConnection(*app);
        for (const char* name : {"Online", "Offline"})
            app->scenes().Register(name, [](engine::Scene& s) { s.CreateRoot("Canvas"); });
    }

    void TearDown() override {
        app.reset();
        InstallScreenHooks(nullptr);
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
    RecordingHooks* hooks = nullptr;
};
