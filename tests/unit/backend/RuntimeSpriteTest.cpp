// Pictures made at run time from downloaded bytes: checked before they are decoded, drawn like the art,
// and their textures freed once nobody keeps them.
#include <fstream>
#include <iterator>

#include "BackendTestSupport.h"
#include "engine/RuntimeSprite.h"
#include "engine/backend/SpriteTextures.h"
#include "engine/ui/Image.h"

namespace backend_test {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PNG of `w` x `h` pixels, left half red and right half blue.
std::string RedBluePng(const TempDir& dir, int w, int h) {
    Picture p(w, h);
    p.Fill(0, 0, w / 2, h, kRed);
    p.Fill(w / 2, 0, w - w / 2, h, kBlue);
    p.Save(dir / "redblue.png");
    return ReadBytes(dir / "redblue.png");
}

// The same bytes with another size in the header (the checksum no longer matches, as in a hostile file).
std::string WithHeaderSize(std::string png, std::uint32_t w, std::uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

using RuntimeSprites = CanvasTest;

TEST_F(RuntimeSprites, OnlyWholePngPicturesOfASensibleSizeAreDecoded) {
    const std::string png = RedBluePng(dir_, 40, 20);
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;  // "" when it decodes
    } cases[] = {
        {"a picture", png, ""},
        {"nothing", "", "not a PNG picture"},
        {"text", "<html>not found</html>", "not a PNG picture"},
        {"cut short", png.substr(0, png.size() / 2), "cannot be decoded"},
        {"a header of 100000 x 100000", WithHeaderSize(png, 100000, 100000), "100000 x 100000 pixels"},
        {"a header of 0 x 20", WithHeaderSize(png, 0, 20), "0 x 20 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto sprite = engine::DecodePngSprite(c.bytes, "download/test.png", error, 2048);
        if (!*c.error) {
            ASSERT_TRUE(sprite) << error;
            EXPECT_EQ(sprite->width, 40);
            EXPECT_EQ(sprite->height, 20);
            EXPECT_EQ(sprite->pixels->rgba.size(), 40u * 20u * 4u);
            EXPECT_TRUE(sprite->file.empty());
        } else {
            EXPECT_FALSE(sprite);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST_F(RuntimeSprites, ADecodedPictureDrawsItsPixelsAndItsTextureGoesWithIt) {
    std::string error;
    auto sprite = engine::DecodePngSprite(RedBluePng(dir_, 40, 20), "download/test.png", error);
    ASSERT_TRUE(sprite) << error;
    engine::GameObject& canvas = NewCanvas();
    auto& o = Place(canvas, "Picture", {300, 300}, {1200, 480});
    o.AddComponent<engine::Image>().sprite = sprite.get();
    auto shot = Shot();
    EXPECT_PRED2(Near, AtCanvas(*shot, 400, 500), kRed);
    EXPECT_PRED2(Near, AtCanvas(*shot, 1400, 500), kBlue);

    // A renderer's own cache: one texture while the picture lives, none once it is released.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        engine::SpriteTextures textures(renderer);
        const auto* entry = textures.Get(*sprite);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, 40);
        EXPECT_EQ(textures.Get(*sprite), entry) << "made once";
        textures.ReleaseUnused();
        EXPECT_EQ(textures.runtimeCount(), 1u);
        for (int i = 0; i < 3; ++i) {  // pictures that come and go, as on each visit of the rewards panel
            auto next = engine::DecodePngSprite(RedBluePng(dir_, 8, 8), "download/next.png", error);
            ASSERT_NE(textures.Get(*next), nullptr);
        }
        sprite.reset();
        textures.ReleaseUnused();
        EXPECT_EQ(textures.runtimeCount(), 0u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace backend_test
