/*
 * Turns encoded bytes into tightly packed RGBA rows. A PNG's size is checked from its header
 * before decoding, and the size of any picture is checked again on the decoded surface. Each SDL
 * surface is freed on every path, and the output is written only after all checks have passed.
 */
#include "ImageDecode.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine {
namespace {

// Width and height from a PNG header, read before anything is decoded so a picture too large to hold is
// refused without allocating its pixels.
bool PngSize(std::string_view bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 8 of chunk length and type, 4 each for
    // width and height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    std::uint32_t w = be32(16), h = be32(20);
    // Keeps the casts to int positive; 0xFFFFFFFF would otherwise turn into -1.
    if (w > 1u << 20 || h > 1u << 20) w = h = 1u << 20;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool DecodeImage(std::string_view bytes, int maxSide, SpritePixels& out, std::string& error) {
    int headerWidth = 0, headerHeight = 0;
    // Bytes without a PNG signature skip this test and are measured after decoding.
    if (PngSize(bytes, headerWidth, headerHeight) &&
        (headerWidth <= 0 || headerHeight <= 0 || headerWidth > maxSide || headerHeight > maxSide)) {
        error = "the picture is " + std::to_string(headerWidth) + " x " + std::to_string(headerHeight) +
                " pixels; at most " + std::to_string(maxSide) + " a side are taken";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close rw, even when decoding fails.
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        error = std::string("not a picture that can be decoded: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    bool fits = rgba->w > 0 && rgba->h > 0 && rgba->w <= maxSide && rgba->h <= maxSide;
    if (fits) {
        out.width = rgba->w;
        out.height = rgba->h;
        // The cast comes first so the product is not computed in int: 30000 x 30000 x 4 would
        // overflow it.
        out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
        // Copied row by row because pitch may exceed width * 4 through padding.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                        static_cast<size_t>(rgba->w) * 4);
    } else {
        error = "the picture is " + std::to_string(rgba->w) + " x " + std::to_string(rgba->h) +
                " pixels; at most " + std::to_string(maxSide) + " a side are taken";
    }
    SDL_FreeSurface(rgba);
    return fits;
}

}  // namespace engine
