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
    EXPECT_NEAR(Evaluate(Ease::Shake, 0.25f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Shake, 0.75f), -1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Shake, 1.0f), 0.0f, 1e-5f);
}

TEST_F(EngineTest, PingPongReturnsToTheStartAndEndlessLoopsKeepRunningUntilKilled) {
    GameObject& button = canvas().CreateChild("PlayBtn");
    int completed = 0;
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
    Tween::Find(id)->ChangeEndValue(0.0f);
    RunFor(0.1);
    EXPECT_NEAR(button.localRotation, 0.0f, 1e-4f);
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
    o.rect.anchoredPosition = {1920, 0};
    Tween::Kill(o, true);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.rect.anchoredPosition, (Vec2{0, 0}));
}
