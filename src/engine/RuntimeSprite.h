#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Sprite.h"

// Pictures made while the game runs, from bytes that came from outside (a download): checked, decoded, and
// then drawn like any sprite of the art for as long as their owner keeps them.
namespace engine {

// Sides above this many pixels are refused: a small file can declare a picture of gigabytes.
constexpr int kMaxRuntimeSpriteSide = 4096;

// Decodes the bytes of a PNG file into RGBA pixels. False with `error` (one line) and `out` untouched when
// the bytes are not a PNG, are cut short or broken, or a side is 0 or over `maxSide`; the size is read from
// the header before anything is decoded. Any thread: it touches no renderer.
bool DecodePng(std::string_view bytes, int maxSide, SpritePixels& out, std::string& error);

// Decodes the bytes of a PNG file into a sprite named `name` that carries its pixels. nullptr with `error`
// (one line) when the bytes are not a PNG, are cut short or broken, or a side is 0 or over `maxSide`; the
// size is read from the header before anything is decoded.
std::unique_ptr<Sprite> DecodePngSprite(std::string_view bytes, std::string name, std::string& error,
                                        int maxSide = kMaxRuntimeSpriteSide);

}  // namespace engine
