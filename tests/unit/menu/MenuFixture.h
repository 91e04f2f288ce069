#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "support/HeadlessApp.h"

// A headless engine on the real assets, a fixed 0.02 s frame and an empty scene "Test" with a canvas.
class MenuEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app->SeedRandom(7);
        app->scenes().Register(
            "Test", [](engine::Scene& s) { s.CreateRoot("Canvas").AddComponent<engine::Canvas>(); });
        app->scenes().LoadScene("Test");
        app->Frame(0.0f);
    }
    void TearDown() override { app.reset(); }

    engine::GameObject& canvas() { return *app->scenes().active().FindPath("Canvas"); }
    // Runs frames of 0.02 s for `seconds` of game time.
    void RunFor(double seconds) { testsupport::RunFor(*app, seconds); }

    std::unique_ptr<engine::App> app;
};
