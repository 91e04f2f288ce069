#include "EngineFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/Loading.h"

using namespace engine;

TEST_F(EngineTest, LoadingBarIsHalfFullAfterOneSecondAndMenuFollowsAfterTwo) {
    Loading* loading = nullptr;
    app->scenes().Register("Loading", [&](Scene& s) {
        GameObject& c = s.CreateRoot("Canvas");
        c.AddComponent<Canvas>();
        auto& bar = c.CreateChild("barFront").AddComponent<Image>();
        auto& text = c.CreateChild("loadingText").AddComponent<Text>();
        loading = &c.AddComponent<Loading>();
        loading->barFront = &bar;
        loading->loadingText = &text;
    });
    app->scenes().Register("Menu", [](Scene& s) { s.CreateRoot("Canvas"); });
    app->scenes().LoadScene("Loading");
    app->Frame(0.0f);  // the scene becomes active at the end of this frame

    RunFor(1.0);
    EXPECT_FLOAT_EQ(loading->barFront->fillAmount, 0.5f);
    EXPECT_EQ(loading->loadingText->text, "%50");
    RunFor(0.98);
    EXPECT_EQ(app->scenes().activeName(), "Loading");
    RunFor(0.1);
    EXPECT_EQ(app->scenes().activeName(), "Menu");
}

TEST_F(EngineTest, IntroMovesOnToLoadingAfterTheVideoAndAtOnceForAnEmptyOne) {
    for (float video : {1.0f, 0.0f}) {
        app->scenes().Register(
            "Brenvo", [video](Scene& s) { s.CreateRoot("Intro").AddComponent<Loading>().videoClip = video; });
        app->scenes().Register("Loading", [](Scene& s) { s.CreateRoot("Canvas"); });
        app->scenes().LoadScene("Brenvo");
        app->Frame(0.0f);
        RunFor(video * 0.9);
        if (video > 0) {
            EXPECT_EQ(app->scenes().activeName(), "Brenvo");
        }
        RunFor(0.2 + video * 0.1);
        EXPECT_EQ(app->scenes().activeName(), "Loading") << video;
    }
}

TEST_F(EngineTest, AnIntroWhoseLoadWasReplacedActivatesNothingWhenItEnds) {
    app->scenes().Register("Brenvo",
                           [](Scene& s) { s.CreateRoot("Intro").AddComponent<Loading>().videoClip = 1.0f; });
    app->scenes().Register("Loading", [](Scene& s) { s.CreateRoot("Canvas"); });
    app->scenes().Register("Menu", [](Scene& s) { s.CreateRoot("Canvas"); });
    app->scenes().LoadScene("Brenvo");
    app->Frame(0.0f);
    app->Frame(0.02f);  // the intro starts its background load of "Loading"
    // Replaced twice while the intro plays: the second replacement is likely to be made where the
    // first load was, so a holder still writing there would activate it.
    app->scenes().LoadSceneAsync("Menu");
    app->scenes().LoadSceneAsync("Menu");
    RunFor(1.5);
    EXPECT_EQ(app->scenes().activeName(), "Brenvo");
}
