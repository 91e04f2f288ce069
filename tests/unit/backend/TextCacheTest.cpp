// The rendered-text cache of the Renderer: bounded when texts change, reused when only colours do.
#include "BackendTestSupport.h"
#include "engine/backend/Renderer.h"
#include "engine/ui/Text.h"

namespace backend_test {
namespace {

// Draws the app's scenes with a Renderer of its own on a software surface, so the cache count
// comes from the frames a test draws itself. The one label is the only text placed on the canvas.
class TextCache : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<engine::Renderer>(sdl_);
        label_ = &Place(NewCanvas(), "Clock", {100, 100}, {600, 200}).AddComponent<engine::Text>();
    }
    void TearDown() override {
        // The order matters: the Renderer works through `sdl_`, which in turn draws on `surface_`,
        // so each goes before what it depends on.
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        CanvasTest::TearDown();
    }
    void Draw() { renderer_->Draw(app_->scenes(), app_->resources()); }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Text* label_ = nullptr;
};

TEST_F(TextCache, ALabelChangingEveryFrameStaysBoundedAndIsDroppedWhenIdle) {
    // Every frame brings a new string, so a cache that never dropped any would reach 1000 entries.
    const size_t bound = engine::TextTextures::kMaxIdleFrames + 32;
    size_t most = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        label_->text = "Süre " + std::to_string(frame);
        Draw();
        most = std::max(most, renderer_->cachedTextCount());
    }
    EXPECT_LE(most, bound);
    EXPECT_GE(most, 2u);  // it does cache

    label_->text = "Bitti";
    // The text now stays the same, so the old "Süre" entries go idle and are dropped while "Bitti"
    // remains.
    for (int frame = 0; frame < 200; ++frame) Draw();
    EXPECT_EQ(renderer_->cachedTextCount(), 1u);
}

TEST_F(TextCache, ColourAndAlphaChangesReuseTheSameTexture) {
    label_->text = "Çıkış";
    for (int frame = 0; frame < 100; ++frame) {
        // Alpha runs from 0.05 to 0.95, so the label is never fully transparent.
        label_->color = {frame / 100.0f, 1.0f - frame / 100.0f, 0.5f, (frame % 10) / 10.0f + 0.05f};
        Draw();
    }
    EXPECT_EQ(renderer_->cachedTextCount(), 1u);
}

}  // namespace
}  // namespace backend_test
