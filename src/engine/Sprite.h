#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The decoded pixels of a picture made at run time (a downloaded one): RGBA bytes, rows top to bottom.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

// A picture from a sprite group. Owned by Resources for the life of the application; code holds
// `const Sprite*`. Pixels are decoded by the renderer on first use. A picture made while the game runs (a
// download, see RuntimeSprite.h) carries its decoded `pixels` instead, and is owned by its maker; the
// renderer frees its texture once nobody keeps the pixels.
struct Sprite {
    std::string name;  // resource name "<group>/<name>"
    std::string file;  // absolute path of the PNG; "" for a picture made at run time
    int width = 0;     // pixels
    int height = 0;
    std::array<int, 4> border{0, 0, 0, 0};       // nine-slice border in pixels: left, top, right, bottom
    std::shared_ptr<const SpritePixels> pixels;  // set: drawn from these, not from `file`
    bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
};

// A sound file. Owned by Resources; decoded by the audio backend on first use.
struct AudioClip {
    std::string name;
    std::string file;
    float length = 0.0f;  // seconds
};

}  // namespace engine
