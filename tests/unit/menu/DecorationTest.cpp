/*
 * Drives the menu's decorative animations in fixed 0.02 s steps and reads the outcome from the
 * scene objects, either the active flag of a child or its rotation. Each test builds its own
 * objects under the fixture's canvas, then adds the component or starts the shake, and advances
 * game time. The tests also check the running tween count: it must be zero after the light
 * effects, but stay above zero for the shake until its pop-up is destroyed.
 */
#include <cmath>

#include "MenuFixture.h"
#include "engine/Tween.h"
#include "menu/Flash.h"
#include "menu/LightGroup.h"
#include "menu/ShakeIn.h"

using namespace engine;

namespace {
// Returns the index of the active child, or -1 when none is on. With two on, it records a failure,
// carries on and returns the later index.
int ShownLight(GameObject& group) {
    int shown = -1;
    for (size_t i = 0; i < group.childCount(); ++i)
        if (group.GetChild(i)->activeSelf()) {
            EXPECT_EQ(shown, -1) << "two lights on at once";
            shown = static_cast<int>(i);
        }
    return shown;
}
}  // namespace

TEST_F(MenuEngineTest, FlashShowsOneLightAtATimeAndNeverTheSameTwiceInARow) {
    GameObject& group = canvas().CreateChild("Flash");
    for (int i = 0; i < 3; ++i) group.CreateChild("Glow" + std::to_string(i));
    group.AddComponent<Flash>();
    int last = -1, changes = 0;
    double sinceChange = 0.0;
    for (int frame = 0; frame < 1500; ++frame) {  // 30 s
        app->Frame(0.02f);
        sinceChange += 0.02;
        int shown = ShownLight(group);
        // The dark gap still counts, because sinceChange is reset just when a different light
        // appears.
        if (shown < 0) continue;  // between two lights
        if (shown != last) {
            EXPECT_NE(shown, last);
            if (last >= 0) {
                EXPECT_LE(sinceChange, 1.0 + 0.05) << "a light stayed on longer than 1 s";
            }
            last = shown;
            sinceChange = 0.0;
            ++changes;
        }
    }
    EXPECT_GE(changes, 30);  // at most 1 s per light
    EXPECT_EQ(Tween::RunningCount(), 0) << "the lights must not hold the animation guard";
}

TEST_F(MenuEngineTest, LightGroupSwingsNeighboursInOppositePhaseWithoutHoldingTheGuard) {
    GameObject& group = canvas().CreateChild("LightGroup");
    group.CreateChild("Light0").localRotation = 10.0f;
    group.CreateChild("Light1").localRotation = 10.0f;
    group.AddComponent<LightGroup>();
    GameObject& a = *group.GetChild(0);
    GameObject& b = *group.GetChild(1);
    // No frame has run yet, so the start angles must be set while the component is added: 10 - 30
    // = -20 and 10 + 30 = 40.
    EXPECT_FLOAT_EQ(a.localRotation, -20.0f);  // even: 30° back
    EXPECT_FLOAT_EQ(b.localRotation, 40.0f);   // odd: 30° forward
    RunFor(1.0);
    EXPECT_NEAR(a.localRotation, 40.0f, 0.5f);  // swung +60° in 1 s
    EXPECT_NEAR(b.localRotation, -20.0f, 0.5f);
    RunFor(1.0);
    EXPECT_NEAR(a.localRotation, -20.0f, 0.5f);  // and back
    EXPECT_NEAR(b.localRotation, 40.0f, 0.5f);
    for (int i = 0; i < 200; ++i) {
        app->Frame(0.02f);
        // The sum is twice the rest angle, 2 * 10 = 20, whatever easing the swing uses, so this
        // holds in mid-swing too. The 200 frames cover 4 s, two full swings there and back.
        EXPECT_NEAR(a.localRotation + b.localRotation, 20.0f, 1e-3f);  // mirrored about the rest angle
        EXPECT_GE(a.localRotation, -20.0f - 1e-3f);
        EXPECT_LE(a.localRotation, 40.0f + 1e-3f);
    }
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(MenuEngineTest, ShakeInDecaysToNothingButKeepsRunningUntilThePanelGoes) {
    GameObject& popup = canvas().CreateChild("Notification");
    GameObject& panel = popup.CreateChild("Panel");
    float n = PerlinNoise(9.5f, 0.0f);
    // Equals 13.5 * n * n, so the 0.5 floor below needs a noise value above about 0.19.
    float amplitude = 0.06f * (15.0f * n) * (15.0f * n);
    EXPECT_FLOAT_EQ(ShakeInAmplitude(), amplitude);
    ASSERT_GT(amplitude, 0.5f) << "the shake would not be seen";
    StartShakeIn(panel);
    float early = 0.0f;
    for (int i = 0; i < 10; ++i) {  // the first 0.2 s: one full swing each way
        app->Frame(0.02f);
        early = std::max(early, std::abs(panel.localRotation));
    }
    EXPECT_GT(early, 0.4f * amplitude);
    EXPECT_LE(early, amplitude + 1e-3f);
    // Brings the total to 0.2 + 0.6 = 0.8 s, the end of the decay. The next 50 frames then watch a
    // full second of stillness.
    RunFor(0.6);
    float late = 0.0f;
    for (int i = 0; i < 50; ++i) {
        app->Frame(0.02f);
        late = std::max(late, std::abs(panel.localRotation));
    }
    EXPECT_LT(late, 1e-3f) << "the amplitude must be 0 after 0.8 s";
    EXPECT_GT(Tween::RunningCount(), 0) << "the zero-amplitude shake keeps the guard closed";
    // No frame runs between this call and the count, so the tween must end with its target at
    // once.
    GameObject::Destroy(popup);
    EXPECT_EQ(Tween::RunningCount(), 0) << "destroying the pop-up opens the guard at once";
}
