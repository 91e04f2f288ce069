#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SceneSetup.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Joystick.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/Ball.h"
#include "match/Bot.h"
#include "match/MatchComponents.h"
#include "match/Offline.h"
#include "match/Player.h"
#include "support/ClientState.h"
#include "support/HeadlessApp.h"

// The real scene "Offline" from the assets on a headless engine, one 0.02 s physics step per frame.
class TrainingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetClientState();
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app::RegisterGameComponents();  // every component and event handler, as the program has them
        engine::PhysicsWorld::Install(*app);
        ASSERT_TRUE(testsupport::RegisterSceneFromAssets(*app, "Offline", error)) << error;
        app->scenes().Register("Menu", [](engine::Scene&) {});
        BeforeLoad();
        app->scenes().LoadScene("Offline");
        app->Frame(0.0f);   // the load happens at the end of this frame
        app->Frame(0.02f);  // the first frame of the scene
        ASSERT_TRUE(Offline::Instance);
    }
    void TearDown() override {
        app.reset();
        testsupport::ResetClientState();
    }
    // Runs before the scene loads (sign a user in, set preferences).
    virtual void BeforeLoad() {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(0.02f);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }

    engine::GameObject& Find(const char* name) {
        engine::GameObject* o = app->scenes().active().FindActive(name);
        for (auto& r : app->scenes().active().roots()) {
            if (o) break;
            o = r->name() == name ? r.get() : r->FindDeep(name);
        }
        EXPECT_TRUE(o) << name;
        return *o;
    }
    Offline& offline() { return *Offline::Instance; }
    engine::GameObject& ballObject() { return Find("top"); }
    engine::Rigidbody2D& ballRb() { return *ballObject().GetComponent<engine::Rigidbody2D>(); }
    Ball& ball() { return *ballObject().GetComponent<Ball>(); }
    Player& player() { return *Find("Player").GetComponent<Player>(); }
    engine::Rigidbody2D& playerRb() { return *Find("Player").GetComponent<engine::Rigidbody2D>(); }
    engine::Rigidbody2D& botRb() { return *Find("Bot").GetComponent<engine::Rigidbody2D>(); }
    engine::Joystick& joystick() { return *Find("Joystick").GetComponent<engine::Joystick>(); }
    engine::AudioSource& sounds() { return *Find("generalAS").GetComponent<engine::AudioSource>(); }
    const engine::AudioClip* Clip(const char* name) { return app->resources().GetClip(name); }

    // Puts the ball somewhere at rest, out of every disc's reach unless asked otherwise.
    void PlaceBall(engine::Vec2 p, engine::Vec2 v = {}) {
        ballRb().SetPosition(p);
        ballRb().SetVelocity(v);
    }

    std::unique_ptr<engine::App> app;
};
