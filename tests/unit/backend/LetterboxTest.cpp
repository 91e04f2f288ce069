// A portrait window shows the game in a band at the reference aspect across its width, with black bars
// above and below; a landscape one is used whole. Drawing and pointers follow the band.
#include "BackendTestSupport.h"
#include "engine/Camera.h"
#include "engine/backend/SdlEvents.h"
#include "engine/ui/Image.h"

namespace backend_test {
namespace {

using engine::Canvas;
using engine::GameObject;
using engine::PixelRect;
using engine::Vec2;

TEST(Letterbox, APortraitWindowGetsABandAtTheGamesAspectAndALandscapeOneAllOfIt) {
    struct Case {
        int w, h;
        PixelRect view;
        Vec2 canvas;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}, {1920, 1080}},
        {800, 450, {0, 0, 800, 450}, {1920, 1080}},
        {1600, 1200, {0, 0, 1600, 1200}, {1920, 1440}},  // a landscape window still grows the canvas
        {1000, 1000, {0, 0, 1000, 1000}, {1920, 1920}},  // so does a square one
        {540, 960, {0, 328, 540, 304}, {1920, 1080.9f}},
        {720, 1280, {0, 437, 720, 405}, {1920, 1080}},
        {0, 0, {0, 0, 0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(Canvas::ViewportFor(c.w, c.h), c.view);
        Vec2 size = Canvas::SizeFor(c.w, c.h);
        EXPECT_NEAR(size.x, c.canvas.x, 0.5f);
        EXPECT_NEAR(size.y, c.canvas.y, 0.5f);
    }
    // the width sets the scale of a portrait window, as it did before the bars
    EXPECT_FLOAT_EQ(Canvas::ScaleFor(540, 960), 540.0f / 1920.0f);
}

// A headless 270x480 output: the band is 270x152 from row 164 (a canvas unit is a seventh of a pixel).
class LetterboxDraw : public CanvasTest {
  protected:
    static constexpr int kW = 270, kH = 480, kBandTop = 164, kBand = 152;
    void SetUp() override {
        engine::AppOptions options;
        options.headless = true;
        options.width = kW;
        options.height = kH;
        options.assetsDir = dir_.path().string();
        app_ = std::make_unique<engine::App>(options);
    }
};

TEST_F(LetterboxDraw, TheCanvasAndTheWorldFillTheBandAndTheBarsStayBlack) {
    ASSERT_EQ(Canvas::ViewportFor(kW, kH), (PixelRect{0, kBandTop, kW, kBand}));
    auto& cam = app_->scenes().active().CreateRoot("Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographicSize = 5;
    camera.background = {0, 1, 0, 1};
    GameObject& canvas = NewCanvas();
    // a blue square at the canvas's top left corner, a red one at its bottom right
    auto& top = Place(canvas, "Top", {0, 1080 - 200}, {200, 200});
    top.AddComponent<engine::Image>().color = {0, 0, 1, 1};
    auto& bottom = Place(canvas, "Bottom", {1920 - 200, 0}, {200, 200});
    bottom.AddComponent<engine::Image>().color = {1, 0, 0, 1};

    auto shot = Shot();
    ASSERT_TRUE(shot->valid());
    ASSERT_EQ(shot->height(), kH);
    for (int x : {2, kW / 2, kW - 3}) {
        EXPECT_PRED2(Near, shot->At(x, 5), kBlack) << "the bar above, x " << x;
        EXPECT_PRED2(Near, shot->At(x, kBandTop - 2), kBlack);
        EXPECT_PRED2(Near, shot->At(x, kBandTop + kBand + 1), kBlack) << "the bar below";
        EXPECT_PRED2(Near, shot->At(x, kH - 5), kBlack);
    }
    EXPECT_PRED2(Near, shot->At(kW / 2, kBandTop + kBand / 2), kGreen)
        << "the world's background in the band";
    EXPECT_PRED2(Near, shot->At(5, kBandTop + 5), kBlue) << "the canvas's top left is the band's";
    EXPECT_PRED2(Near, shot->At(kW - 5, kBandTop + kBand - 5), kRed) << "and its bottom right too";
}

TEST(Letterbox, PointersOnTheBandMapToTheCanvasAndOnTheBarsOutsideIt) {
    // a 540x960 window drawn at twice its points (HiDPI): the band is rows 328..632 of the points
    auto space = engine::PointerSpace::For(540, 960, 1080, 1920);
    Vec2 centre = space.ToCanvas(270, 480);
    EXPECT_NEAR(centre.x, 960, 2);
    EXPECT_NEAR(centre.y, space.canvasSize.y / 2, 2);
    Vec2 topLeft = space.ToCanvas(0, 328);
    EXPECT_NEAR(topLeft.x, 0, 2);
    EXPECT_NEAR(topLeft.y, space.canvasSize.y, 8);
    EXPECT_GT(space.ToCanvas(270, 40).y, space.canvasSize.y) << "the bar above lies past the canvas's top";
    EXPECT_LT(space.ToCanvas(270, 900).y, 0) << "the bar below under its bottom";
    // a landscape window is all canvas
    auto wide = engine::PointerSpace::For(1280, 720, 1280, 720);
    Vec2 corner = wide.ToCanvas(0, 0);
    EXPECT_NEAR(corner.x, 0, 0.01);
    EXPECT_NEAR(corner.y, 1080, 0.01);
}

}  // namespace
}  // namespace backend_test
