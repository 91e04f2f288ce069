#pragma once

#include <string>

#include <SDL2/SDL.h>

namespace engine {

// Reads what `renderer` has drawn (its whole output) and writes it to `path` as a PNG.
// False with `error` saying why (nothing drawn, an unwritable path).
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace engine
