/*
 * Turns PNG bytes held in memory into a Sprite that carries its own pixels. DecodePngSprite calls
 * DecodePng, which reads the size from the header, refuses pictures over the limit, decodes with
 * SDL_image and copies the result into tightly packed RGBA rows. A refused or undecodable picture
 * sets error and leaves the output pixels untouched.
 */
#include "RuntimeSprite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Unsigned arithmetic, so a set top bit gives a large size, not a negative one; 00 00 02 80 gives
// 640.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Width and height from the IHDR chunk, which a PNG must start with; false when it does not.
bool PngHeaderSize(std::string_view bytes, std::uint32_t& width, std::uint32_t& height) {
    // signature (8), chunk length (4), "IHDR" (4), width (4), height (4)
    if (bytes.size() < 24) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(p, kPngSignature.data(), kPngSignature.size()) != 0) return false;
    if (std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    width = BigEndian32(p + 16);
    height = BigEndian32(p + 20);
    return true;
}

}  // namespace

bool DecodePng(std::string_view bytes, int maxSide, SpritePixels& out, std::string& error) {
    std::uint32_t w = 0, h = 0;
    if (bytes.size() > INT_MAX || !PngHeaderSize(bytes, w, h)) {
        error = "not a PNG picture";
        return false;
    }
    // The header's size is tested before decoding, so an oversized picture costs no pixel memory.
    // maxSide must not be negative: -1 would become 4294967295 here.
    const auto limit = static_cast<std::uint32_t>(maxSide);
    if (w == 0 || h == 0 || w > limit || h > limit) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                std::to_string(maxSide) + " a side are shown";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The stream reads bytes in place, and IMG_LoadPNG_RW does not close it, so it is closed below
    // on success and failure alike.
    SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!decoded) {
        error = std::string("the PNG picture cannot be decoded: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = std::string("the PNG picture cannot be converted: ") + SDL_GetError();
        return false;
    }
    // The copy below uses the header's w and h, so a smaller surface would be read past its end.
    if (rgba->w != static_cast<int>(w) || rgba->h != static_cast<int>(h)) {
        SDL_FreeSurface(rgba);
        error = "the PNG picture decodes to another size than its header gives";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    out.rgba.resize(rowBytes * h);
    SDL_LockSurface(rgba);
    // Row by row, because pitch may be larger than w * 4; a picture 3 pixels wide takes 12 bytes a
    // row in out.
    for (std::uint32_t y = 0; y < h; ++y)
        std::memcpy(out.rgba.data() + y * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

std::unique_ptr<Sprite> DecodePngSprite(std::string_view bytes, std::string name, std::string& error,
                                        int maxSide) {
    auto pixels = std::make_shared<SpritePixels>();
    if (!DecodePng(bytes, maxSide, *pixels, error)) return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->name = std::move(name);
    // Both sizes are read before pixels is moved into the sprite, which leaves the local pointer
    // empty.
    sprite->width = pixels->width;
    sprite->height = pixels->height;
    sprite->pixels = std::move(pixels);
    return sprite;
}

}  // namespace engine
