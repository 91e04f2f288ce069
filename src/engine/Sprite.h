#pragma once

#include <array>
#include <string>

namespace engine {

// A picture from a sprite group. Owned by Resources for the life of the application; code holds
// `const Sprite*`. Pixels are decoded by the renderer on first use.
struct Sprite {
    std::string name;  // resource name "<group>/<name>"
    std::string file;  // absolute path of the PNG
    int width = 0;     // pixels
    int height = 0;
    std::array<int, 4> border{0, 0, 0, 0};  // nine-slice border in pixels: left, top, right, bottom
    bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
};

// A sound file. Owned by Resources; decoded by the audio backend on first use.
struct AudioClip {
    std::string name;
    std::string file;
    float length = 0.0f;  // seconds
};

}  // namespace engine
