/*
 * Gives physics tests a small engine they step by hand, with objects that write down their
 * contacts as text. Ball and Box build an object, attach a ContactLog and hand ownership to the
 * active scene, so the returned references are good only while the scene keeps the object. Tests
 * then run Steps and read the outcome through Rb and Log.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

// Writes every contact hook call as "enter:<other>", "exit:<other>" or "hit:<other>".
class ContactLog : public engine::Component {
  public:
    // In the order the hooks ran, and growing over all steps; a test that wants only later
    // contacts must clear it through Log.
    std::vector<std::string> calls;
    void OnTriggerEnter(engine::GameObject& other) override { calls.push_back("enter:" + other.name()); }
    void OnTriggerExit(engine::GameObject& other) override { calls.push_back("exit:" + other.name()); }
    void OnCollisionEnter(engine::GameObject& other) override { calls.push_back("hit:" + other.name()); }
};

// A headless engine with a physics world and an empty scene "Test"; frames of 0.02 s are one step each.
class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_unique<engine::App>(
            engine::AppOptions{.headless = true, .fixedDt = 0.02, .paceToRealClock = false});
        // Installed before the scene loads, so the world is there before any body is made.
        world = &engine::PhysicsWorld::Install(*app);
        app->scenes().Register("Test", [](engine::Scene&) {});
        app->scenes().Register("Other", [](engine::Scene&) {});
        app->scenes().LoadScene("Test");
        // A frame of no length lets the scene load go through without advancing simulated time.
        app->Frame(0.0f);
    }
    void TearDown() override { app.reset(); }

    engine::Scene& scene() { return app->scenes().active(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app->Frame(0.02f);
    }
    // A disc-like dynamic body with a solid circle at `pos`.
    engine::GameObject& Ball(const char* name, engine::Vec2 pos, float radius = 0.25f, float mass = 1.0f) {
        auto o = std::make_unique<engine::GameObject>(name);
        o->localPosition = pos;
        auto& rb = o->AddComponent<engine::Rigidbody2D>();
        rb.mass = mass;
        o->AddComponent<engine::CircleCollider2D>().radius = radius;
        o->AddComponent<ContactLog>();
        // Adopted last, so the scene receives the object with its position, body and collider
        // already set.
        return scene().AdoptRoot(std::move(o));
    }
    // A box has no Rigidbody2D, so Rb, which dereferences the lookup unchecked, must not be used
    // on it.
    engine::GameObject& Box(const char* name, engine::Vec2 pos, engine::Vec2 size, bool trigger) {
        auto o = std::make_unique<engine::GameObject>(name);
        o->localPosition = pos;
        auto& box = o->AddComponent<engine::BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        o->AddComponent<ContactLog>();
        return scene().AdoptRoot(std::move(o));
    }
    static engine::Rigidbody2D& Rb(engine::GameObject& o) { return *o.GetComponent<engine::Rigidbody2D>(); }
    static std::vector<std::string>& Log(engine::GameObject& o) {
        return o.GetComponent<ContactLog>()->calls;
    }

    std::unique_ptr<engine::App> app;
    engine::PhysicsWorld* world = nullptr;
};
