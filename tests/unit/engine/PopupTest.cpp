// The pop-up animation every pop-up and dialog shares.
#include "EngineFixture.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"

using namespace engine;

namespace {
struct PopupParts {
    GameObject* root;
    GameObject* background;
    GameObject* panel;
};

// Builds the state an opening starts from: a clear background and a panel scaled to nothing, so
// whatever shows later is the animation's work. The pointers are borrowed, as the objects belong
// to the canvas's tree.
PopupParts MakePopup(GameObject& canvas) {
    GameObject& root = canvas.CreateChild("Popup");
    GameObject& background = root.CreateChild("Background");
    background.AddComponent<Image>().color.a = 0.0f;
    GameObject& panel = root.CreateChild("Panel");
    panel.localScale = {0, 0};
    return {&root, &background, &panel};
}
}  // namespace

TEST_F(EngineTest, APopupDimsThenSpringsOpenAndOnlyThenGetsItsButtons) {
    PopupParts p = MakePopup(canvas());
    int opened = 0;
    popup::Open(*p.root, *p.background, *p.panel, [&] { ++opened; });
    // The expected times bracket the two stages: the fade must reach 0.5 by 0.36 s, and the spring
    // must end after that but by 0.62 s.
    RunFor(0.26);
    EXPECT_GT(p.background->GetComponent<Image>()->color.a, 0.3f);
    EXPECT_NEAR(p.panel->localScale.x, 0.0f, 1e-4f) << "the panel waits for the background";
    RunFor(0.1);
    EXPECT_NEAR(p.background->GetComponent<Image>()->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(opened, 0);
    RunFor(0.26);
    EXPECT_FLOAT_EQ(p.panel->localScale.x, 1.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Tween::RunningCount(), 0);

    bool closed = false;
    // Closing runs the stages in reverse: the panel is gone at 0.3 s, while the callback waits for
    // the background to clear, by 0.62 s.
    popup::Close(*p.root, *p.background, *p.panel, [&] { closed = true; });
    RunFor(0.3);
    EXPECT_NEAR(p.panel->localScale.x, 0.0f, 1e-4f);
    EXPECT_FALSE(closed);
    RunFor(0.32);
    EXPECT_NEAR(p.background->GetComponent<Image>()->color.a, 0.0f, 1e-4f);
    EXPECT_TRUE(closed);
}

TEST_F(EngineTest, APopupDestroyedWhileItAnimatesLeavesNoTweenAndNoLateCallback) {
    for (double destroyAfter : {0.1, 0.4}) {  // during the fade, during the spring
        PopupParts p = MakePopup(canvas());
        bool opened = false;
        popup::Open(*p.root, *p.background, *p.panel, [&] { opened = true; });
        RunFor(destroyAfter);
        GameObject::Destroy(p.root);
        // One second outlasts the whole opening, so a callback that outlived its pop-up would have
        // fired by now.
        RunFor(1.0);
        EXPECT_FALSE(opened) << destroyAfter;
        EXPECT_EQ(Tween::RunningCount(), 0)
            << "a tween of the dead pop-up still counts, after " << destroyAfter;
    }
}

TEST_F(EngineTest, CloseAndDestroyRemovesThePopupWhenTheAnimationEnds) {
    PopupParts p = MakePopup(canvas());
    // A handle can still be tested after its object is gone, which the raw pointer cannot.
    auto alive = p.root->handle();
    popup::CloseAndDestroy(*p.root, *p.background, *p.panel);
    RunFor(0.5);
    EXPECT_TRUE(alive);
    RunFor(0.2);
    EXPECT_FALSE(alive);
}
