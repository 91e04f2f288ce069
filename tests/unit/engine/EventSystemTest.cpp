#include "EngineFixture.h"
#include "engine/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

// A thumb holds the joystick while another finger presses shoot: both work at once.
TEST_F(EngineTest, TwoFingersDriveTheJoystickAndAButtonAtOnce) {
    GameObject& stick = canvas().CreateChild("Joystick");
    stick.rect.anchoredPosition = {-600, 0};
    stick.rect.sizeDelta = {300, 300};
    stick.AddComponent<Image>();
    stick.CreateChild("Knob");
    auto& js = stick.AddComponent<Joystick>();
    GameObject& shoot = canvas().CreateChild("ShootBtn");
    shoot.rect.anchoredPosition = {600, 0};
    shoot.rect.sizeDelta = {200, 200};
    shoot.AddComponent<Image>();
    int shots = 0;
    shoot.AddComponent<Button>().AddListener([&] { ++shots; });

    Vec2 centre = ui::CenterOf(stick);
    app->events().PointerDown(centre, 1);
    app->events().PointerMove(centre + Vec2{js.radius, 0}, 1);
    Vec2 button = ui::CenterOf(shoot);
    app->events().PointerDown(button, 2);
    app->events().PointerUp(button, 2);
    EXPECT_EQ(shots, 1);
    EXPECT_NEAR(js.Direction().x, 1.0f, 1e-5f);  // still held by the first finger
    app->events().PointerUp(centre, 1);
    EXPECT_EQ(js.Direction().Length(), 0.0f);
    app->events().PointerDown(button, 99);  // an id beyond the pointers is ignored
    EXPECT_EQ(shots, 1);
}
