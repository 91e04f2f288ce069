/*
 * Checks how tweens move a value over time and how they end: by finishing, by being killed, or by
 * losing the object they depend on. The tests start a tween, run frames for a set time and read
 * the target, the callbacks and the number of tweens still running. Later tests use OpeningChain,
 * three tweens each held back by the one before, to see what becomes of the rest when one link is
 * cut or completed early.
 */
#include "EngineFixture.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"

using namespace engine;

TEST_F(EngineTest, TweenReachesItsEndValueAtItsDurationAndReportsCompletion) {
    GameObject& panel = canvas().CreateChild("Panel");
    panel.localScale = {0, 0};
    bool done = false;
    Tween::Scale(panel, {1, 1}, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
    RunFor(0.2);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tween::RunningCount(), 1);
    RunFor(0.1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(panel.localScale.x, 1.0f);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST(Ease, EndValuesAndOvershoot) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InBack,
                   Ease::OutBack, Ease::InOutSine}) {
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // springs past the end
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    // Shake is left out of the loop above because it ends where it began: it reaches 1 at a
    // quarter of the way, -1 at three quarters and 0 at the end.
    EXPECT_NEAR(Evaluate(Ease::Shake, 0.25f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Shake, 0.75f), -1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Shake, 1.0f), 0.0f, 1e-5f);
}

TEST_F(EngineTest, PingPongReturnsToTheStartAndEndlessLoopsKeepRunningUntilKilled) {
    GameObject& button = canvas().CreateChild("PlayBtn");
    int completed = 0;
    // Two yoyo loops are one trip out and one back, so the scale is 0.8 at 0.1 s and 1 again at
    // 0.2 s. The callback fires once for the whole run, not once for each loop.
    Tween::Scale(button, {0.8f, 0.8f}, 0.1f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
    RunFor(0.1);
    EXPECT_NEAR(button.localScale.x, 0.8f, 1e-4f);
    RunFor(0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(button.localScale.x, 1.0f, 1e-4f);

    Tween& shake = Tween::Rotate(button, 5.0f, 0.2f).SetEase(Ease::Shake).SetLoops(-1);
    TweenId id = shake.id();
    RunFor(3.0);
    EXPECT_EQ(Tween::RunningCount(), 1);
    // Moving the end value onto the start leaves the shake no width, so the rotation is 0 at
    // whatever point of the swing the check falls.
    Tween::Find(id)->ChangeEndValue(0.0f);
    RunFor(0.1);
    EXPECT_NEAR(button.localRotation, 0.0f, 1e-4f);
    // Kill returns how many tweens it ended. The finished scale no longer counts, which leaves the
    // shake.
    EXPECT_EQ(Tween::Kill(button), 1);
    RunFor(0.02);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(EngineTest, TweensDieWithTheirTargetOrLinkAndThenHoldsTheNextBack) {
    GameObject& popup = canvas().CreateChild("Popup");
    GameObject& background = popup.CreateChild("Background");
    background.AddComponent<Image>().color.a = 0.0f;
    GameObject& inner = popup.CreateChild("Panel");
    inner.localScale = {0, 0};
    Tween::Fade(background, 0.5f, 0.3f).Then(Tween::Scale(inner, {1, 1}, 0.3f));
    RunFor(0.3);
    EXPECT_NEAR(background.GetComponent<Image>()->color.a, 0.5f, 1e-4f);
    EXPECT_LT(inner.localScale.x, 0.2f);  // the scale waited for the fade: one frame in at most
    RunFor(0.3);
    EXPECT_NEAR(inner.localScale.x, 1.0f, 1e-4f);

    float last = -1;
    // A value tween names no object of its own, so the link is what ties its life to the pop-up.
    Tween::Value(0, 1, 5, [&](float v) { last = v; }).SetLink(popup);
    GameObject::Destroy(popup);
    EXPECT_EQ(Tween::RunningCount(), 0);  // dead targets count for nothing at once
    RunFor(0.1);
    EXPECT_LT(last, 0.05f);
}

TEST_F(EngineTest, KillWithCompleteJumpsToTheEnd) {
    GameObject& o = canvas().CreateChild("Banner");
    bool done = false;
    Tween::AnchoredMove(o, {0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] { done = true; });
    // Moved away after the tween was made, so the final check passes only if Kill itself writes
    // the end value. No frame has run and the 0.5 s delay has not passed, yet the callback must
    // fire within the call.
    o.rect.anchoredPosition = {1920, 0};
    Tween::Kill(o, true);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.rect.anchoredPosition, (Vec2{0, 0}));
}

namespace {
// A pop-up's opening as a chain: fade the background in, then spring the panel open, then turn the badge.
// The fade is linked to the screen behind the pop-up. Records which completion callbacks ran.
struct OpeningChain {
    GameObject* screen;
    GameObject* popup;
    GameObject* background;
    GameObject* panel;
    GameObject* badge;
    Handle<GameObject> roots[2];
    TweenId fade = 0;
    bool faded = false, opened = false, turned = false;

    // The completion callbacks capture this, so the chain must stay where it was built and outlive
    // its tweens. Screen and Popup are separate roots, which lets a test destroy the fade's link
    // without touching its target.
    explicit OpeningChain(GameObject& canvas) {
        screen = &canvas.CreateChild("Screen");
        popup = &canvas.CreateChild("Popup");
        background = &popup->CreateChild("Background");
        background->AddComponent<Image>().color.a = 0.0f;
        panel = &popup->CreateChild("Panel");
        panel->localScale = {0, 0};
        badge = &popup->CreateChild("Badge");
        roots[0] = screen->handle();
        roots[1] = popup->handle();
        Tween& first =
            Tween::Fade(*background, 0.5f, 0.3f).SetLink(*screen).OnComplete([this] { faded = true; });
        fade = first.id();
        // Then returns the tween it was given, so the second call hangs the turn on the scale and
        // not on the fade. Cutting the scale therefore stops the badge as well.
        first.Then(Tween::Scale(*panel, {1, 1}, 0.3f).OnComplete([this] { opened = true; }))
            .Then(Tween::Rotate(*badge, 90.0f, 0.3f).OnComplete([this] { turned = true; }));
    }
    // Through handles: a case may have destroyed the screen already, and the frames since freed it.
    ~OpeningChain() {
        for (auto& root : roots) GameObject::Destroy(root.get());
    }
};
}  // namespace

// Each case cuts the chain at 0.1 s, while the fade runs and the other two are held. The whole
// chain would take 0.9 s, so the further second is long enough for anything that survived to
// finish and set its flag.
TEST_F(EngineTest, AKilledOrOrphanedTweenTakesTheRestOfItsChainWithIt) {
    struct Case {
        const char* name;
        void (*end)(OpeningChain&);
        bool fadeCompletes;  // the cut is behind the fade, which runs on
    };
    const Case cases[] = {
        {"kill the fade", [](OpeningChain& c) { Tween::Find(c.fade)->Kill(); }, false},
        {"kill the fade's target", [](OpeningChain& c) { Tween::Kill(*c.background); }, false},
        {"destroy the fade's target", [](OpeningChain& c) { GameObject::Destroy(c.background); }, false},
        {"destroy the fade's link", [](OpeningChain& c) { GameObject::Destroy(c.screen); }, false},
        {"kill the held scale's target", [](OpeningChain& c) { Tween::Kill(*c.panel); }, true},
        {"destroy the held scale's target", [](OpeningChain& c) { GameObject::Destroy(c.panel); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            OpeningChain chain(canvas());
            RunFor(0.1);
            k.end(chain);
            RunFor(1.0);
            EXPECT_EQ(Tween::RunningCount(), 0);
            EXPECT_EQ(chain.faded, k.fadeCompletes);
            EXPECT_FALSE(chain.opened);
            EXPECT_FALSE(chain.turned);
            EXPECT_EQ(chain.badge->localRotation, 0.0f);
        }
        // Stands outside the inner block so that this frame runs after the chain's destructor has
        // destroyed its roots, and before the next case builds new ones.
        RunFor(0.02);
    }
}

TEST_F(EngineTest, CompletingAKilledTweenLetsItsChainGoOn) {
    struct Case {
        const char* name;
        void (*end)(OpeningChain&);
    };
    const Case cases[] = {
        {"complete the fade", [](OpeningChain& c) { Tween::Find(c.fade)->Kill(true); }},
        {"complete the fade's target", [](OpeningChain& c) { Tween::Kill(*c.background, true); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            OpeningChain chain(canvas());
            RunFor(0.1);
            // Completing takes effect inside the call: the callback has run and the alpha is at
            // 0.5 before another frame.
            k.end(chain);
            EXPECT_TRUE(chain.faded);
            EXPECT_FLOAT_EQ(chain.background->GetComponent<Image>()->color.a, 0.5f);
            // Scale and turn take 0.3 s each, so 0.6 s is just enough if the scale starts from the
            // completed fade and does not wait out the 0.2 s the fade had left.
            RunFor(0.6);
            EXPECT_TRUE(chain.opened);
            EXPECT_TRUE(chain.turned);
            EXPECT_FLOAT_EQ(chain.badge->localRotation, 90.0f);
            EXPECT_EQ(Tween::RunningCount(), 0);
        }
        RunFor(0.02);
    }
}
