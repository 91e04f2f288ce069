// Screenshots of small canvases drawn by the headless backend, checked pixel by pixel.
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "BackendTestSupport.h"
#include "engine/Camera.h"
#include "engine/backend/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace backend_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Vec2;

Picture Solid(int w, int h, Rgba c) {
    Picture p(w, h);
    p.Fill(0, 0, w, h, c);
    return p;
}

// The bounding box of pixels brighter than the background in a pixel region, or an empty box.
struct Box {
    // The extremes start reversed so that the first lit pixel sets all four; without one they are
    // meaningless, hence the test on `lit`.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int lit = 0;
    bool empty() const { return lit == 0; }
};
// The region excludes x1 and y1 and is cut to the picture. Rows count downwards, so minY is the
// top edge.
Box LitPixels(const Picture& p, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = std::max(0, y0); y < std::min(p.height(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(p.width(), x1); ++x) {
            Rgba c = p.At(x, y);
            // The channels are summed, so a pure blue of 255 counts as lit while a grey of 39 (117
            // in total) counts as background.
            if (c.r + c.g + c.b < 120) continue;
            ++b.lit;
            b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
        }
    }
    return b;
}

using CanvasDraw = CanvasTest;

TEST_F(CanvasDraw, ImagesAreTintedSlicedAndFilled) {
    GameObject& canvas = NewCanvas();

    // A white sprite tinted red, and a plain half-transparent green rectangle over the black background.
    auto& red = Place(canvas, "Red", {60, 60}, {300, 300});
    // The tint multiplies the picture's colour, so a white picture shows the tint itself.
    red.AddComponent<Image>().sprite = &MakeSprite("white", Solid(8, 8, kWhite));
    red.GetComponent<Image>()->color = {1, 0, 0, 1};
    auto& glass = Place(canvas, "Glass", {420, 60}, {300, 300});
    // Without a sprite the rectangle has a plain colour. Half-transparent green over black gives
    // the 128 expected below.
    glass.AddComponent<Image>().color = {0, 1, 0, 0.5f};

    // A 90x90 panel with a 30-pixel yellow frame around a blue centre, stretched to 900x420.
    Picture framed = Solid(90, 90, kYellow);
    // Covers pixels 30 to 59 both ways, leaving 30 yellow pixels on each side to match the border
    // passed below.
    framed.Fill(30, 30, 30, 30, kBlue);
    auto& panel = Place(canvas, "Panel", {900, 60}, {900, 420});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.sprite = &MakeSprite("panel", framed, {30, 30, 30, 30});
    panelImage.type = Image::Type::Sliced;

    // A bar whose picture is green on its left half and magenta on its right half, half filled.
    Picture halves = Solid(64, 8, kGreen);
    halves.Fill(32, 0, 32, 8, {255, 0, 255, 255});
    auto& bar = Place(canvas, "Bar", {60, 600}, {1200, 120});
    auto& barImage = bar.AddComponent<Image>();
    barImage.sprite = &MakeSprite("halves", halves);
    barImage.type = Image::Type::Filled;
    // Half of 1200 units is 600, so the visible part runs from canvas x 60 to 660.
    barImage.fillAmount = 0.5f;

    auto shot = Shot();
    ASSERT_TRUE(shot->valid());
    EXPECT_PRED2(Near, AtCanvas(*shot, 210, 210), kRed);
    EXPECT_PRED2(Near, AtCanvas(*shot, 570, 210), (Rgba{0, 128, 0, 255}));
    EXPECT_PRED2(Near, AtCanvas(*shot, 390, 210), kBlack);  // between the two

    // The frame keeps its 30 units on every side however far the panel stretches.
    EXPECT_PRED2(Near, AtCanvas(*shot, 900 + 15, 270), kYellow);
    EXPECT_PRED2(Near, AtCanvas(*shot, 1800 - 15, 270), kYellow);
    EXPECT_PRED2(Near, AtCanvas(*shot, 1350, 60 + 15), kYellow);
    EXPECT_PRED2(Near, AtCanvas(*shot, 1350, 480 - 15), kYellow);
    // This point tells slicing from plain stretching. Stretched as a whole, the frame's third of
    // the picture would be 300 units wide and 60 units in would still be yellow.
    EXPECT_PRED2(Near, AtCanvas(*shot, 900 + 60, 270), kBlue);
    // The same check vertically, where a stretched frame would be 140 units high.
    EXPECT_PRED2(Near, AtCanvas(*shot, 1350, 60 + 60), kBlue);

    // Placed off the pixel grid, the nine cells still meet without a gap showing the background.
    auto& offGrid = Place(canvas, "OffGrid", {1001, 781}, {700, 250});
    auto& offGridImage = offGrid.AddComponent<Image>();
    offGridImage.sprite = panelImage.sprite;
    offGridImage.type = Image::Type::Sliced;
    auto shot2 = Shot();
    // One pixel is left out at each side because the outer edges may be partly covered: x runs
    // from 334 to 566 and y from 17 to 98.
    int x0 = static_cast<int>(1001 * kScale) + 1, x1 = static_cast<int>(1701 * kScale) - 1;
    int y0 = static_cast<int>(kHeight - 1031 * kScale) + 1, y1 = static_cast<int>(kHeight - 781 * kScale) - 1;
    // Three horizontal scans, one through each row of cells, cross both vertical seams. The loop
    // after it does the same down the three columns for the horizontal seams.
    for (int x = x0; x <= x1; ++x)
        for (int y : {y0 + 2, (y0 + y1) / 2, y1 - 2})
            ASSERT_FALSE(Near(shot2->At(x, y), kBlack)) << x << "," << y;
    for (int y = y0; y <= y1; ++y)
        for (int x : {x0 + 2, (x0 + x1) / 2, x1 - 2})
            ASSERT_FALSE(Near(shot2->At(x, y), kBlack)) << x << "," << y;

    // Half filled: the left half shows the picture's left half (cropped, not squeezed); the right is empty.
    EXPECT_PRED2(Near, AtCanvas(*shot, 60 + 100, 660), kGreen);
    // 500 of 1200 units is picture column 26, still green. Had the whole picture been squeezed
    // into the filled half, it would be column 53, which is magenta.
    EXPECT_PRED2(Near, AtCanvas(*shot, 60 + 500, 660), kGreen);
    EXPECT_PRED2(Near, AtCanvas(*shot, 60 + 700, 660), kBlack);
    EXPECT_PRED2(Near, AtCanvas(*shot, 60 + 1100, 660), kBlack);
}

TEST_F(CanvasDraw, PreserveAspectCentresThePictureInItsRect) {
    GameObject& canvas = NewCanvas();
    auto& o = Place(canvas, "Square", {300, 300}, {900, 300});
    auto& image = o.AddComponent<Image>();
    image.sprite = &MakeSprite("square", Solid(16, 16, kWhite));
    // A square picture in a 900x300 rect is limited by the height, so it becomes 300x300 and
    // covers canvas x 600 to 900.
    image.preserveAspect = true;

    auto shot = Shot();
    EXPECT_PRED2(Near, AtCanvas(*shot, 750, 450), kWhite);  // centre
    EXPECT_PRED2(Near, AtCanvas(*shot, 620, 450), kWhite);  // inside the centred 300x300 square
    EXPECT_PRED2(Near, AtCanvas(*shot, 420, 450), kBlack);  // stretched it would be white here
    EXPECT_PRED2(Near, AtCanvas(*shot, 1100, 450), kBlack);
}

TEST_F(CanvasDraw, TextDrawsInsideItsRectOnly) {
    struct Case {
        const char* name;
        std::string text;
        bool wrap;
        bool severalLines;
    };
    const Case cases[] = {
        {"turkish", "İŞĞÜÖÇ ışğüöç", true, false},
        {"a long line shrinks", "Çok uzun bir satır: İstanbul, Şanlıurfa, Güneşli, Öğretmen", false, false},
        {"a long text wraps", "Uzun metin satırlara bölünür: İstanbul Şanlıurfa", true, true},
        {"a longer text wraps and shrinks",
         "Bu metin kutusuna sığmayacak kadar uzun; "
         "satırlara bölünür ve küçülür: İstanbul Şanlıurfa Güneşli Öğretmen",
         true, true},
    };
    // All cases share one app, so each builds its own canvas and removes it at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& canvas = NewCanvas();
        auto& label = Place(canvas, "Label", {300, 300}, {900, 300});
        auto& text = label.AddComponent<engine::Text>();
        text.text = c.text;
        text.fontSize = 90;
        text.wrap = c.wrap;

        auto shot = Shot();
        // The rect is pixels x 100..400, y 160..260.
        Box inside = LitPixels(*shot, 100, 160, 400, 260);
        // Keeps the next comparison meaningful: with nothing drawn, both counts would be zero and
        // equal.
        EXPECT_GT(inside.lit, 200);
        // The region inside the rect is part of the whole picture, so equal counts mean no lit
        // pixel lies outside it.
        Box everywhere = LitPixels(*shot, 0, 0, kWidth, kHeight);
        EXPECT_EQ(everywhere.lit, inside.lit) << "lit pixels outside the rect";
        if (c.severalLines) {
            // The font size of 90 units is 30 pixels, so lit rows spanning more than 45 pixels
            // point to more than one line.
            EXPECT_GT(inside.maxY - inside.minY, 45) << "expected several lines";
        }
        // The canvas must be gone before the next case, whose count covers the whole picture.
        GameObject::Destroy(canvas);
        app_->Frame(0.016f);
    }
}

// Feeds broken strings, sizes and rects to the text drawing. A text that draws nothing passes as
// well, because zero lit pixels inside equals zero everywhere.
TEST_F(CanvasDraw, MalformedTextsDrawInsideTheirRectsOrNotAtAll) {
    struct Case {
        const char* name;
        std::string text;
        int fontSize;
        Vec2 size;
    };
    const Case cases[] = {
        {"invalid UTF-8", "ab\xff\xfe\xc3 \xe2\x82", 60, {600, 150}},
        {"a huge font size", "Gol!", 1000000, {600, 150}},
        {"a negative font size", "Gol!", -40, {600, 150}},
        {"an empty rect", "Gol!", 60, {0, 0}},
        {"a negative rect", "Gol!", 60, {-300, -90}},
        {"only line breaks", "\n\n\n", 60, {600, 150}},
        {"a very long text", std::string(20000, 'W'), 60, {600, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& canvas = NewCanvas();
        auto& text = Place(canvas, "Label", {300, 300}, c.size).AddComponent<engine::Text>();
        text.text = c.text;
        text.fontSize = c.fontSize;
        auto shot = Shot();
        ASSERT_TRUE(shot->valid());
        // Negative sizes count as zero, and one pixel of slack is added. A width of 600 gives
        // right = 301; a width of -300 gives 101, leaving only a sliver around the corner.
        int right = static_cast<int>((300 + std::max(0.0f, c.size.x)) * kScale) + 1;
        // The top edge in pixel rows: a height of 150 gives 360 - 150 - 1 = 209.
        int top = static_cast<int>(kHeight - (300 + std::max(0.0f, c.size.y)) * kScale) - 1;
        Box everywhere = LitPixels(*shot, 0, 0, kWidth, kHeight);
        EXPECT_EQ(LitPixels(*shot, 99, top, right, 261).lit, everywhere.lit) << "lit pixels outside the rect";
        GameObject::Destroy(canvas);
        app_->Frame(0.016f);
    }
}

TEST_F(CanvasDraw, TurkishCapitalsAndDotlessLettersKeepTheirShapes) {
    // "İ" carries a dot above "I"; "i" a dot that "ı" lacks: a missing glyph or a fallback would not.
    GameObject& canvas = NewCanvas();
    const char* letters[] = {"I", "İ", "ı", "i"};
    for (int i = 0; i < 4; ++i) {
        // The letters stand 300 units apart in boxes 240 wide, which is 100 and 80 pixels, so the
        // columns measured below do not overlap.
        auto& o = Place(canvas, "Letter", {150.0f + 300.0f * i, 300}, {240, 400});
        auto& t = o.AddComponent<engine::Text>();
        t.text = letters[i];
        t.fontSize = 200;
    }
    auto shot = Shot();
    Box boxes[4];
    for (int i = 0; i < 4; ++i) {
        int x0 = static_cast<int>((150 + 300 * i) * kScale);
        // The full height is scanned so that a dot above the letter is included wherever it falls.
        boxes[i] = LitPixels(*shot, x0, 0, x0 + 80, kHeight);
        ASSERT_FALSE(boxes[i].empty()) << letters[i];
    }
    // A smaller row is higher up. The margin of 4 pixels asks for a real dot rather than a
    // rounding difference.
    EXPECT_LT(boxes[1].minY, boxes[0].minY - 4) << "İ is no taller than I";
    // A shared bottom row shows that the dot was added above a letter of the same position, not
    // that the whole letter moved up.
    EXPECT_EQ(boxes[1].maxY, boxes[0].maxY);
    EXPECT_LT(boxes[3].minY, boxes[2].minY - 4) << "i is no taller than ı";
}

TEST_F(CanvasDraw, ParentScaleAndRotationMoveTheChildAboutThePivot) {
    struct Case {
        const char* name;
        float rotation;
        Vec2 scale;
        Vec2 redAt, emptyAt;  // canvas points
    };
    // The parent is a 600x600 square centred on (960, 540); the child is a 100x100 square 200 to its right.
    const Case cases[] = {
        {"unchanged", 0, {1, 1}, {1160, 540}, {960, 740}},
        {"quarter turn counter-clockwise", 90, {1, 1}, {960, 740}, {1160, 540}},
        {"half size", 0, {0.5f, 0.5f}, {1060, 540}, {1160, 540}},
        {"turned and stretched", 90, {2, 1}, {960, 940}, {1160, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& canvas = NewCanvas();
        auto& parent = canvas.CreateChild("Parent");
        parent.rect.sizeDelta = {600, 600};
        // Scale applies before rotation. In the last case the offset (200, 0) becomes (400, 0) and
        // then (0, 400), giving (960, 940); the other order would give (960, 740).
        parent.localRotation = c.rotation;
        parent.localScale = c.scale;
        auto& child = parent.CreateChild("Child");
        child.rect.anchoredPosition = {200, 0};
        child.AddComponent<Image>().color = {1, 0, 0, 1};

        auto shot = Shot();
        EXPECT_PRED2(Near, AtCanvas(*shot, c.redAt.x, c.redAt.y), kRed);
        // For the three transformed cases this is the child's untransformed place, so a transform
        // that is ignored fails here.
        EXPECT_PRED2(Near, AtCanvas(*shot, c.emptyAt.x, c.emptyAt.y), kBlack);
        // Drawing and hit testing agree on where the child is.
        Vec2 centre = engine::ui::CenterOf(child);
        // The computed centre is looked up in the picture, so layout code and drawing code must
        // apply the same transform.
        EXPECT_PRED2(Near, AtCanvas(*shot, centre.x, centre.y), kRed);
        // Compares addresses: the hit has to be the child itself.
        EXPECT_EQ(engine::ui::HitTest(c.redAt), &child);
        GameObject::Destroy(canvas);
        app_->Frame(0.016f);
    }
}

TEST_F(CanvasDraw, ScrollRectClipsItsChildren) {
    GameObject& canvas = NewCanvas();
    // The view covers canvas x 600 to 1200 and y 300 to 750.
    auto& view = Place(canvas, "View", {600, 300}, {600, 450});
    view.AddComponent<engine::ScrollRect>();
    // Starts at canvas (300, 150) and ends at (1500, 1050), so it sticks out of the view on all
    // four sides.
    auto& content = Place(view, "Content", {-300, -150}, {1200, 900});
    content.AddComponent<Image>().color = {1, 0, 0, 1};
    auto& outside = Place(canvas, "After", {1500, 300}, {150, 150});  // a later sibling is not clipped
    outside.AddComponent<Image>().color = {0, 0, 1, 1};

    auto shot = Shot();
    EXPECT_PRED2(Near, AtCanvas(*shot, 900, 525), kRed);
    // Just 15 units inside the corner, so a clip that is too small shows up as well.
    EXPECT_PRED2(Near, AtCanvas(*shot, 615, 315), kRed);
    EXPECT_PRED2(Near, AtCanvas(*shot, 585, 525), kBlack);  // left of the view, content goes on there
    // The view ends at y 750 while the content goes on to 1050, so only clipping makes this black.
    EXPECT_PRED2(Near, AtCanvas(*shot, 900, 780), kBlack);  // above it
    EXPECT_PRED2(Near, AtCanvas(*shot, 1575, 375), kBlue);
}

TEST_F(CanvasDraw, AScrollViewDrawsOnlyTheRowsInsideIt) {
    GameObject& canvas = NewCanvas();
    auto& view = Place(canvas, "View", {300, 300}, {900, 300});
    view.AddComponent<engine::ScrollRect>();
    // The content's bottom is at 300 - 2700 = -2400 and its top at 600, level with the top of the
    // view, as in a list that has not been scrolled.
    auto& content = Place(view, "Content", {0, -2700}, {900, 3000});
    for (int i = 0; i < 100; ++i) {  // rows 30 units tall from the top; the view shows ten
        // Row 0 covers canvas y 570 to 600 and row 9 covers 300 to 330; row 10 ends exactly at the
        // view's lower edge.
        auto& row = Place(content, "Row" + std::to_string(i), {0, 2970.0f - 30.0f * i}, {900, 30});
        row.AddComponent<engine::Text>().text = "satır " + std::to_string(i);
    }
    // Starts at canvas x 1300, past the view's right edge at 1200. Skipping everything below an
    // object that is out of view would lose its child.
    auto& later = Place(content, "Beside", {1000, 2900}, {200, 60});  // outside the view, but its child is in
    // Lands at canvas x 400 to 700 and y 480 to 530, inside the view; the last check samples its
    // centre.
    auto& inside = Place(later, "Inside", {-900, -20}, {300, 50});
    inside.AddComponent<Image>().color = {0, 1, 0, 1};
    // A separate software renderer is set up so that the text cache can be inspected directly. The
    // engine's renderer uses it, so the inner scope ends that one first, and the surface goes
    // last.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        engine::Renderer renderer(sdl);
        renderer.Draw(app_->scenes(), app_->resources());
        // Ten rows are visible; the allowance of two covers rows that only touch an edge.
        EXPECT_LE(renderer.cachedTextCount(), 12u) << "rows scrolled out of view are not rendered";
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    auto shot = Shot();
    EXPECT_PRED2(Near, AtCanvas(*shot, 550, 505), kGreen);
}

TEST_F(CanvasDraw, CanvasesStackBySortingOrderAcrossScenesAndSkipInactive) {
    // The canvas created first has the higher order, so drawing in creation order would put blue
    // over red. The two also sit in different scenes, which shows that sorting is not done per
    // scene.
    auto& top = NewCanvas(5, false);
    auto& below = NewCanvas(1, true);
    Place(top, "Top", {0, 0}, {960, 1080}).AddComponent<Image>().color = {1, 0, 0, 1};
    Place(below, "Below", {0, 0}, {1920, 1080}).AddComponent<Image>().color = {0, 0, 1, 1};
    // Covers exactly the right half, where the second check expects the blue behind it.
    auto& hidden = Place(below, "Hidden", {960, 0}, {960, 1080});
    hidden.AddComponent<Image>().color = {0, 1, 0, 1};
    hidden.SetActive(false);

    auto shot = Shot();
    EXPECT_PRED2(Near, AtCanvas(*shot, 480, 540), kRed);
    EXPECT_PRED2(Near, AtCanvas(*shot, 1440, 540), kBlue);
}

TEST_F(CanvasDraw, WorldSpritesGoThroughTheMainCameraInSortingOrder) {
    auto& cam = app_->scenes().active().CreateRoot("Camera");
    // Off the origin, so a renderer that ignores the camera's position puts the sprites in the
    // wrong place.
    cam.localPosition = {2, 1};
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographicSize = 5;  // 10 units high: 36 pixels per unit
    camera.background = {0, 0, 0, 1};

    // A 4x1 bar at the camera's centre turned upright, and a small square drawn under it though it
    // comes later in the hierarchy.
    auto& bar = app_->scenes().active().CreateRoot("Bar");
    bar.localPosition = {2, 1};
    // Turned upright, the 4x1 bar covers world x 1.5 to 2.5 and y -1 to 3.
    bar.localRotation = 90;
    auto& barSprite = bar.AddComponent<engine::SpriteRenderer>();
    barSprite.size = {4, 1};
    barSprite.color = {1, 0, 0, 1};
    barSprite.sortingOrder = 2;
    auto& under = app_->scenes().active().CreateRoot("Under");
    under.localPosition = {2, 1};
    auto& underSprite = under.AddComponent<engine::SpriteRenderer>();
    underSprite.color = {0, 0, 1, 1};
    // Covers world x 1 to 3 and y 0 to 2, wider than the upright bar, so blue shows on both sides
    // of it.
    underSprite.size = {2, 2};
    auto& offside = app_->scenes().active().CreateRoot("Offside");
    offside.localPosition = {6, -2};
    offside.AddComponent<engine::SpriteRenderer>().color = {0, 1, 0, 1};

    auto shot = Shot();
    auto pixelOf = [&](Vec2 world) {
        // The cast matters: 640 / 360 in integers would give an aspect of 1 instead of about 1.78.
        Vec2 vp = camera.WorldToViewport(world, float(kWidth) / kHeight);
        // Viewport y grows upwards, so it is flipped to get a pixel row.
        return shot->At(static_cast<int>(vp.x * kWidth), static_cast<int>((1.0f - vp.y) * kHeight));
    };
    EXPECT_PRED2(Near, pixelOf({2, 1}), kRed);
    EXPECT_PRED2(Near, pixelOf({2, 2.5f}), kRed);   // the bar is upright
    EXPECT_PRED2(Near, pixelOf({2.8f, 1}), kBlue);  // the square shows beside it
    // An unturned bar would reach x 4 and be red here.
    EXPECT_PRED2(Near, pixelOf({3.5f, 1}), kBlack);
    EXPECT_PRED2(Near, pixelOf({6, -2}), kGreen);
    EXPECT_PRED2(Near, pixelOf({6, -2.8f}), kBlack);
}

TEST_F(CanvasDraw, BrokenPicturesAreRefusedOnceAndDrawNothing) {
    Picture good = Solid(32, 32, kWhite);
    good.Save(dir_ / "good.png");
    std::string bytes;
    {
        std::ifstream in(dir_ / "good.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first half of a real PNG: its signature is intact, but the data ends early.
    std::ofstream(dir_ / "truncated.png", std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size() / 2));
    // Begins with the PNG signature, so recognising the format is not enough to detect it.
    std::ofstream(dir_ / "garbage.png", std::ios::binary) << "\x89PNG\r\n\x1a\n this is not a picture";

    GameObject& canvas = NewCanvas();
    const char* files[] = {"truncated.png", "garbage.png", "missing.png"};
    for (int i = 0; i < 3; ++i) {
        auto& o = Place(canvas, files[i], {150.0f + 600.0f * i, 300}, {450, 450});
        auto& image = o.AddComponent<Image>();
        image.sprite = &MakeSpriteFile("broken" + std::to_string(i), dir_ / files[i], 32, 32);
        // The middle picture is drawn sliced, so that both ways of drawing an image meet a file
        // that cannot be loaded.
        image.type = i == 1 ? Image::Type::Sliced : Image::Type::Simple;
    }
    auto& world = app_->scenes().active().CreateRoot("Cam");
    world.AddComponent<engine::Camera>().background = {0, 0, 0, 1};
    // sprites_[0] is the truncated picture. It is now used by a canvas image and a world sprite,
    // and must still be logged once.
    world.AddComponent<engine::SpriteRenderer>().sprite = sprites_[0].get();

    // Starts before the first screenshot so that the first refusal is recorded.
    LogCapture log;
    auto first = Shot();
    // The second drawing shows whether a refusal is remembered; trying again would log each file
    // twice.
    auto second = Shot();
    EXPECT_TRUE(LitPixels(*first, 0, 0, kWidth, kHeight).empty());
    EXPECT_TRUE(LitPixels(*second, 0, 0, kWidth, kHeight).empty());
    for (const char* f : files) {
        std::istringstream lines(log.text());
        int naming = 0;
        // Adds one for each line that contains the file name.
        for (std::string line; std::getline(lines, line);) naming += line.find(f) != std::string::npos;
        EXPECT_EQ(naming, 1) << f << " should be named by exactly one log line:\n" << log.text();
    }
}

// Mixes NaN, infinite and huge values into positions, rotation, fill, rects and colour. Drawing
// has to finish and leave the sampled points as if those objects were absent, except for the
// tinted one.
TEST_F(CanvasDraw, PositionsAndSizesThatAreNotNumbersDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto& cam = app_->scenes().active().CreateRoot("Camera");
    cam.AddComponent<engine::Camera>().background = {0, 0, 0, 1};
    // The last position is finite but far beyond what an int pixel coordinate can hold.
    for (Vec2 p : {Vec2{nan, 0}, Vec2{0, inf}, Vec2{3e30f, -3e30f}}) {
        auto& disc = app_->scenes().active().CreateRoot("Disc");
        disc.localPosition = p;
        disc.AddComponent<engine::SpriteRenderer>().size = {2, 2};
    }
    auto& spun = app_->scenes().active().CreateRoot("Spun");
    spun.localRotation = nan;
    spun.AddComponent<engine::SpriteRenderer>();

    GameObject& canvas = NewCanvas();
    auto& bar = Place(canvas, "Bar", {60, 60}, {600, 100});
    bar.AddComponent<Image>().type = Image::Type::Filled;
    // The first check samples the middle of this bar, so a NaN fill has to count as nothing
    // filled.
    bar.GetComponent<Image>()->fillAmount = nan;
    auto& lost = Place(canvas, "Lost", {nan, 60}, {600, 100});
    lost.AddComponent<Image>();
    // The scroll view makes a clip area out of a rect with a NaN position, and the child below is
    // drawn through it.
    lost.AddComponent<engine::ScrollRect>();
    Place(lost, "Inside", {0, 0}, {100, 100}).AddComponent<Image>();
    auto& huge = Place(canvas, "Huge", {0, 0}, {inf, inf});
    huge.AddComponent<engine::Text>().text = "Gol";
    Place(canvas, "Tint", {900, 60}, {300, 300}).AddComponent<Image>().color = {nan, 1, nan, 1};

    auto shot = Shot();
    ASSERT_TRUE(shot->valid());
    EXPECT_PRED2(Near, AtCanvas(*shot, 360, 110), kBlack);
    EXPECT_PRED2(Near, AtCanvas(*shot, 1050, 210), kGreen);  // NaN channels read as 0
    EXPECT_PRED2(Near, AtCanvas(*shot, 960, 540), kBlack);   // the NaN-turned sprite at the centre
}

TEST_F(CanvasDraw, ScreenshotIntoAnUnwritablePlaceFailsWithAReason) {
    NewCanvas();
    // Gives the loop a path that exists but is a folder, next to one whose parent folders are
    // missing.
    std::filesystem::create_directory(dir_ / "adir");
    for (std::string path :
         {(dir_ / "no" / "such" / "folder" / "x.png").string(), (dir_ / "adir").string(), std::string()}) {
        SCOPED_TRACE(path);
        // A fresh string for each path, so a reason left from an earlier failure cannot satisfy
        // the check.
        std::string error;
        EXPECT_FALSE(app_->backend().Screenshot(path, error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // A good path has to work after the failures, so a failed screenshot must leave the backend
    // usable.
    EXPECT_TRUE(app_->backend().Screenshot((dir_ / "fine.png").string(), error)) << error;
}

}  // namespace
}  // namespace backend_test
