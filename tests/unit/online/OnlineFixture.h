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
#include "economy/AdsManager.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchComponents.h"
#include "match/Player.h"
#include "support/ClientState.h"
#include "support/FakeSocket.h"
#include "support/HeadlessApp.h"

// An advertising service that has its interstitial ready and counts what it is asked.
class CountingAds final : public AdsService {
  public:
    int asked = 0;
    int shown = 0;
    bool IsReady(std::string_view placement) override {
        if (placement == AdsManager::kInterstitial) ++asked;
        return true;
    }
    void Show(std::string_view) override { ++shown; }
};

// The real scene "Online" from the assets on a headless engine (one 0.02 s physics step per frame),
// reached from a "Menu" scene that creates the connection holder, with a FakeSocket whose id is "me".
class OnlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app::RegisterGameComponents();  // every component and event handler, as the program has them
        engine::PhysicsWorld::Install(*app);
        testsupport::ResetClientState();
        auto ads = std::make_unique<CountingAds>();
        this->ads = ads.get();
        AdsManager::SetService(std::move(ads));
        testsupport::UseFakeSockets([this](testsupport::FakeSocket* s) { fake = s; });
        testsupport::RegisterMenuWithConnection(*app);
        ASSERT_TRUE(testsupport::RegisterSceneFromAssets(*app, "Online", error)) << error;
        app->scenes().LoadScene("Menu");
        app->Frame(0.02f);
        app->Frame(0.02f);  // the connection object's first frame
        ASSERT_TRUE(fake);
    }

    void TearDown() override {
        app.reset();
        AdsManager::SetService(nullptr);
        testsupport::ResetClientState();
    }

    // A room "room1" owned by `owner`; entries are {"id", "u", "d", "lm", "tn"}.
    static net::Json Entry(const std::string& id, const std::string& name, const std::string& disc = "1",
                           const std::string& team = "") {
        return net::Json{{"id", id}, {"u", name}, {"d", disc}, {"lm", ""}, {"tn", team}};
    }
    static net::Json Room(std::vector<net::Json> red, std::vector<net::Json> blue, const std::string& owner) {
        net::Json room = net::Json::object();
        room["n"] = "room1";
        room["o"] = owner;
        room["s"] = "passive";
        room["h"] = 0;
        room["red"] = net::Json(red);
        room["blue"] = net::Json(blue);
        return room;
    }
    // "me" (ali) and "r2" (veli) red, "b1" (ayse) blue.
    static net::Json TwoOnOne(const std::string& owner = "me") {
        return Room({Entry("me", "ali", "4", "Kartallar"), Entry("r2", "veli", "2")},
                    {Entry("b1", "ayse", "3")}, owner);
    }

    // Enters the match scene with `room` as the stored room and `team` as the own side, and runs its
    // first frame (discs spawned, "playerReady" sent).
    void EnterMatch(const net::Json& room, const std::string& team = "red") {
        UserManager::room = std::make_shared<net::Json>(room);
        UserManager::team = team;
        app->scenes().LoadScene("Online");
        app->Frame(0.02f);  // the load happens at the end of this frame
        app->Frame(0.02f);  // the first frame of the match
        ASSERT_TRUE(Game::Instance);
    }
    // The server's "allPlayerReady" and the 3 s countdown after it.
    void StartPlay() {
        Deliver("allPlayerReady");
        Seconds(3.02);
        ASSERT_EQ(game().status, Game::Status::PLAYING);
    }
    void Deliver(const std::string& event, const net::Json& payload) {
        fake->Inject(event, payload);
        app->Frame(0.02f);
    }
    void Deliver(const std::string& event) {
        fake->Inject(event);
        app->Frame(0.02f);
    }
    void DeliverRaw(const std::string& event, const std::string& json) {
        ASSERT_TRUE(fake->InjectRaw(event, json)) << json;
        app->Frame(0.02f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(0.02f);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }

    // Emits of one event name, as wire text, oldest first.
    std::vector<std::string> Sent(const std::string& event) const {
        std::vector<std::string> out;
        std::string prefix = "42[\"" + event + "\"";
        for (const auto& e : fake->Emits())
            if (e.compare(0, prefix.size(), prefix) == 0 &&
                (e.size() == prefix.size() || e[prefix.size()] == ',' || e[prefix.size()] == ']'))
                out.push_back(e);
        return out;
    }

    engine::GameObject* Find(const std::string& name) {
        for (auto& r : app->scenes().active().roots()) {
            if (r->name() == name) return r.get();
            if (auto* o = r->FindDeep(name)) return o;
        }
        return nullptr;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
    Game& game() { return *Game::Instance; }
    engine::Rigidbody2D& ballRb() { return *Find("top")->GetComponent<engine::Rigidbody2D>(); }
    Ball& ball() { return *Find("top")->GetComponent<Ball>(); }
    Player* disc(const std::string& sid) { return game().getPlayer(sid); }
    engine::AudioSource& sounds() { return *Find("generalAS")->GetComponent<engine::AudioSource>(); }
    const engine::AudioClip* Clip(const char* name) { return app->resources().GetClip(name); }
    std::string Label(const std::string& name) {
        engine::GameObject* o = Find(name);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    // The final score on a result screen as "red:blue".
    std::string ResultScore(const std::string& screen) {
        engine::GameObject* score = Find(screen) ? Find(screen)->Find("Score") : nullptr;
        if (!score) return "<no score>";
        auto goals = [&](const char* name) {
            engine::GameObject* o = score->FindDeep(name);
            auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
            return t ? t->text : "?";
        };
        return goals("RedGoal") + ":" + goals("BlueGoal");
    }

    // Puts the ball somewhere and makes it the correction's target too, so it stays there.
    void PlaceBall(engine::Vec2 p, engine::Vec2 v = {}) {
        ballRb().SetPosition(p);
        ballRb().SetVelocity(v);
        game().ballPosition = p;
        game().ballVelocity = v;
    }

    std::unique_ptr<engine::App> app;
    testsupport::FakeSocket* fake = nullptr;
    CountingAds* ads = nullptr;
};
