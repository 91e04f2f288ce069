/*
 * Copies a renderer's current output into a temporary surface and encodes that as a PNG, reporting
 * each failure through the error text and a false result.
 */
#include "PngWriter.h"

#include <SDL2/SDL_image.h>

namespace engine {

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "screenshot: no file name";
        return false;
    }
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = "screenshot: nothing to read from";
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        error = std::string("screenshot: ") + SDL_GetError();
        return false;
    }
    // The requested format matches the surface's, and its pitch gives the row stride, so rows land
    // where the PNG encoder expects them.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) {
        error = std::string("screenshot: cannot read the pixels: ") + SDL_GetError();
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        ok = false;
        error = "screenshot: cannot write " + path + ": " + IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
