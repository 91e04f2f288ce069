// The real window backend, under whatever video driver the environment gives (dummy by default,
// x11 under Xvfb): it opens, draws, takes screenshots, routes events and quits on close.
#include "BackendTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace backend_test {
namespace {

class SdlBackend : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AppOptions options;
        options.width = 800;
        options.height = 450;
        options.assetsDir = dir_.path().string();
        app_ = std::make_unique<engine::App>(options);  // not headless: the App opens the window
    }
    TempDir dir_;
    std::unique_ptr<engine::App> app_;
};

TEST_F(SdlBackend, OpensTheWindowAndDrawsTheCanvasAtItsPixelSize) {
    ASSERT_NE(SDL_GetWindowFromID(1), nullptr) << "no window";
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(1)), "Disc Soccer");
    EXPECT_EQ(app_->backend().width(), 800);
    EXPECT_EQ(app_->backend().height(), 450);
    auto& canvas = app_->scenes().active().CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& left = canvas.CreateChild("Left");
    left.rect.anchorMin = {0, 0};
    left.rect.anchorMax = {0.5f, 1};
    left.rect.sizeDelta = {0, 0};
    left.AddComponent<engine::Image>().color = {1, 0, 0, 1};

    app_->Frame(1.0f / 60);  // a real frame: events, updates, draw and present
    std::string error;
    auto file = dir_ / "window.png";
    ASSERT_TRUE(app_->backend().Screenshot(file.string(), error)) << error;
    Picture shot(file);
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width(), 800);
    EXPECT_PRED2(Near, shot.At(100, 225), kRed);
    EXPECT_PRED2(Near, shot.At(700, 225), kBlack);
}

TEST_F(SdlBackend, RoutesQueuedEventsAndQuitsWhenTheWindowCloses) {
    auto& canvas = app_->scenes().active().CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& button = canvas.CreateChild("PlayBtn");
    button.rect.anchorMin = button.rect.anchorMax = {0, 1};  // the top left corner
    button.rect.pivot = {0, 1};
    button.rect.sizeDelta = {300, 300};
    button.AddComponent<engine::Image>();
    int clicks = 0;
    button.AddComponent<engine::Button>().AddListener([&] { ++clicks; });
    auto& fieldObject = canvas.CreateChild("Field");
    fieldObject.AddComponent<engine::Image>();
    auto& field = fieldObject.AddComponent<engine::InputField>();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = e.button.y = 40;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    app_->Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(SDL_IsTextInputActive());

    app_->events().Focus(&field);
    app_->Frame(1.0f / 60);
    EXPECT_TRUE(SDL_IsTextInputActive());
    app_->events().Focus(nullptr);
    app_->Frame(1.0f / 60);
    EXPECT_FALSE(SDL_IsTextInputActive());

    EXPECT_FALSE(app_->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app_->Frame(1.0f / 60);
    EXPECT_TRUE(app_->quitRequested());
}

}  // namespace
}  // namespace backend_test
