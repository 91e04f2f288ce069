#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture from a sprite group. Owned by Resources for the life of the application; code holds
// `const Sprite*`. Pixels are decoded by the renderer on first use. A picture made while the game runs (a
// download, see RuntimeSprite.h) has no file but carries its decoded pixels, and is owned by its maker.
struct Sprite {
    std::string name;  // resource name "<group>/<name>"
    std::string file;  // absolute path of the PNG; "" for a picture made at run time
    int width = 0;     // pixels
    int height = 0;
    std::array<int, 4> border{0, 0, 0, 0};  // nine-slice border in pixels: left, top, right, bottom
    // RGBA, 4 bytes a pixel, rows top-down, width * height * 4 bytes; set only for a picture made at run
    // time.
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;
    bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
};

// A sound file. Owned by Resources; decoded by the audio backend on first use.
struct AudioClip {
    std::string name;
    std::string file;
    float length = 0.0f;  // seconds
};

}  // namespace engine
