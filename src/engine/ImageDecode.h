#pragma once

#include <string>
#include <string_view>

#include "Sprite.h"

namespace engine {

// Decodes a PNG or JPEG picture held in memory (a download) into RGBA pixels. False, with `error` set and
// `out` untouched, when the bytes are no picture, are broken, or a side is 0 or over `maxSide` pixels.
// Any thread: it touches no renderer.
bool DecodeImage(std::string_view bytes, int maxSide, SpritePixels& out, std::string& error);

}  // namespace engine
