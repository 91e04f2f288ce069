/*
 * Checks when a change of scene takes effect. A direct load is carried out by the frame that
 * follows the request, while a background load is held back until it is allowed to activate. The
 * tests register a builder under a name, request it, run frames and compare the active scene's
 * name. Trackers write to a log to show what was destroyed on the way.
 */
#include "EngineFixture.h"

using namespace engine;

namespace {
struct Tracker : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Awake() override {
        if (log) log->push_back("awake " + tag);
    }
    void OnDestroy() override {
        if (log) log->push_back("destroy " + tag);
    }
};
}  // namespace

TEST_F(EngineTest, SceneLoadReplacesAtTheEndOfTheFrameAndTheSurvivorStays) {
    std::vector<std::string> log;
    app->scenes().Register("Menu", [&](Scene& s) {
        auto& t = s.CreateRoot("MenuRoot").AddComponent<Tracker>();
        (void)t;
    });
    auto& holder = app->scenes().active().CreateRoot("UserManager");
    app->scenes().DontDestroyOnLoad(holder);
    auto& t = canvas().AddComponent<Tracker>();
    // The log is attached after AddComponent, so the expected log holds no "awake canvas". The
    // tracker in Menu has no log at all and stays silent.
    t.log = &log;
    t.tag = "canvas";

    app->scenes().LoadScene("Menu");
    EXPECT_EQ(app->scenes().activeName(), "Test");
    app->Frame(0.02f);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
    EXPECT_EQ(log, std::vector<std::string>{"destroy canvas"});
    EXPECT_NE(app->scenes().Find("UserManager"), nullptr);
    EXPECT_NE(app->scenes().Find("MenuRoot"), nullptr);

    app->scenes().LoadScene("NoSuchScene");  // refused with a log line; nothing changes
    app->Frame(0.02f);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}

TEST_F(EngineTest, BackgroundLoadWaitsForActivation) {
    app->scenes().Register("Menu", [](Scene& s) { s.CreateRoot("MenuRoot"); });
    Handle<AsyncLoad> load = app->scenes().LoadSceneAsync("Menu");
    RunFor(1.0);
    EXPECT_EQ(app->scenes().activeName(), "Test");
    // Progress stops at 0.9 however long the frames run; the last step waits for
    // allowSceneActivation.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    app->Frame(0.02f);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}

TEST_F(EngineTest, ABackgroundLoadReadsAsNoneOnceALaterLoadReplacesIt) {
    app->scenes().Register("Menu", [](Scene& s) { s.CreateRoot("MenuRoot"); });
    Handle<AsyncLoad> first = app->scenes().LoadSceneAsync("Menu");
    Handle<AsyncLoad> second = app->scenes().LoadSceneAsync("Menu");
    // The second request ends the first at once, with no frame in between.
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);

    app->scenes().LoadScene("Test");  // a direct load drops the held-back one
    app->Frame(0.02f);
    EXPECT_FALSE(second);
}
