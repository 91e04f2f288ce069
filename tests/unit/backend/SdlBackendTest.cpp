// The real window backend, under whatever video driver the environment gives (dummy by default,
// x11 under Xvfb): it opens, draws, takes screenshots, routes events and quits on close, and draws
// nothing while nobody can see it.
#include <chrono>

#include "BackendTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace backend_test {
namespace {

class SdlBackend : public ::testing::Test {
  protected:
    void SetUp() override { Open(60); }
    void Open(int maxFps) {
        app_.reset();
        engine::AppOptions options;
        options.width = 800;
        options.height = 450;
        options.maxFps = maxFps;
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

TEST_F(SdlBackend, AHiddenWindowDrawsNothingAndItsFramesStayPaced) {
    // A minimised one is skipped the same way, but neither the dummy driver nor a bare X server (no
    // window manager) can minimise a window. Without a frame cap a skipped present must not leave the
    // loop spinning; under one the slot paces it.
    for (int fps : {0, 30}) {
        SCOPED_TRACE(testing::Message() << "cap " << fps);
        Open(fps);
        SDL_Window* window = SDL_GetWindowFromID(1);
        ASSERT_NE(window, nullptr);
        app_->Frame();
        EXPECT_EQ(app_->backend().framesPresented(), 1u);
        SDL_HideWindow(window);
        ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
        const int frames = 10;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) app_->Frame();  // the loop's own timing
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(app_->backend().framesPresented(), 1u) << "drawn while nobody could see it";
        // The first frame may start at once, its slot having begun before the clock was read.
        EXPECT_GE(took, (frames - 1) * (fps > 0 ? 1.0 / fps : 1.0 / 60) * 0.9) << "the loop must not spin";
        SDL_ShowWindow(window);
        app_->Frame();
        EXPECT_EQ(app_->backend().framesPresented(), 2u) << "not drawn again once seen";
    }
}

}  // namespace
}  // namespace backend_test
