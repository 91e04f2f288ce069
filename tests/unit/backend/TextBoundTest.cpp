// A label shows at most its maxChars code points, ending in "…": the bound itself, and the renderer,
// which draws a huge text exactly as it draws its bounded form.
#include <string>

#include "BackendTestSupport.h"
#include "engine/backend/Renderer.h"
#include "engine/ui/Text.h"

namespace backend_test {
namespace {

TEST(BoundText, CutsAfterMaxCharsOnACodePointAndEndsInAnEllipsis) {
    // Length is counted in code points, not bytes: "a😀b" holds three, so a limit of 2 cuts after
    // the emoji, while "a😀" fits exactly and gets no ellipsis.
    struct Case {
        std::string text;
        std::size_t maxChars;
        std::string shown;
    } cases[] = {
        {"", 5, ""},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc\u2026"},
        {"ŞĞÜÖ", 2, "ŞĞ\u2026"},
        {"a😀b", 2, "a😀\u2026"},
        {"a😀", 2, "a😀"},
        {std::string(10 * 1024 * 1024, 'x'), 300, std::string(300, 'x') + "\u2026"},
    };
    std::string scratch;
    for (const Case& c : cases)
        EXPECT_EQ(engine::BoundText(c.text, c.maxChars, scratch), c.shown) << c.maxChars;
    engine::Text label;
    label.text = std::string(5000, 'y');
    // The 5000 characters fit this limit, so the ellipsis expected below can come only from the
    // cap.
    label.maxChars = 100000;  // more than the renderer draws: held to kMaxDrawnChars
    EXPECT_EQ(engine::ShownText(label, scratch), std::string(engine::Text::kMaxDrawnChars, 'y') + "\u2026");
}

class TextBound : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // Drawing goes to a surface in memory, so Draw can read the pixels straight from it.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<engine::Renderer>(sdl_);
        label_ = &Place(NewCanvas(), "Message", {100, 100}, {1200, 600}).AddComponent<engine::Text>();
    }
    void TearDown() override {
        // The teardown order matters: the engine's renderer was built on sdl_, which in turn draws
        // into surface_, so each goes before what it uses.
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        CanvasTest::TearDown();
    }
    // The pixels of one drawn frame.
    std::string Draw() {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        renderer_->Draw(app_->scenes(), app_->resources());
        // Presenting flushes any drawing commands SDL has queued, so it must come before the
        // pixels are read.
        SDL_RenderPresent(sdl_);
        // The length is given explicitly because pixel data contains zero bytes; pitch times
        // height covers whole rows, with any padding.
        return std::string(static_cast<const char*>(surface_->pixels),
                           static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h));
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Text* label_ = nullptr;
};

TEST_F(TextBound, AHugeTextIsDrawnAsItsBoundedFormAndNothingMore) {
    // An empty label gives the blank frame that the last check compares against, so two frames
    // with no text cannot pass as a match.
    label_->text = "";
    std::string nothing = Draw();
    for (std::size_t maxChars : {engine::Text::kDefaultMaxChars, std::size_t{12}}) {
        label_->maxChars = maxChars;
        // This form is itself one code point over the limit: at 12 it has 13, and cutting it after
        // 12 and adding the ellipsis gives the same text back.
        label_->text = std::string(maxChars, 'N') + "\u2026";
        std::string bounded = Draw();
        label_->text = std::string(10 * 1024 * 1024, 'N');  // a 10 MB name from a server
        EXPECT_EQ(Draw(), bounded) << maxChars;
        EXPECT_NE(bounded, nothing);
    }
}

}  // namespace
}  // namespace backend_test
