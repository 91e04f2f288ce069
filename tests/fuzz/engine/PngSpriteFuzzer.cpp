// Feeds arbitrary bytes to the decoder of downloaded pictures. Beyond "no crash", a picture it accepts
// has a size within the limit and exactly the pixels that size needs.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/RuntimeSprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    constexpr int kMaxSide = 1024;  // small, so that the fuzzer's memory limit is not the one that stops it
    auto sprite = engine::DecodePngSprite(std::string_view(reinterpret_cast<const char*>(data), size),
                                          "fuzz/picture", error, kMaxSide);
    if (!sprite) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (sprite->width < 1 || sprite->height < 1 || sprite->width > kMaxSide || sprite->height > kMaxSide)
        std::abort();
    const auto& pixels = sprite->pixels;
    if (!pixels || pixels->width != sprite->width || pixels->height != sprite->height ||
        pixels->rgba.size() != static_cast<std::size_t>(sprite->width) * sprite->height * 4)
        std::abort();
    return 0;
}
