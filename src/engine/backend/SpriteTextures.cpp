#include "SpriteTextures.h"

#include <SDL2/SDL_image.h>
#include <spdlog/spdlog.h>

namespace engine {

SpriteTextures::~SpriteTextures() {
    for (auto& [_, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

const SpriteTextures::Entry* SpriteTextures::Get(const Sprite& sprite) {
    auto [it, added] = entries_.try_emplace(&sprite);
    Entry& e = it->second;
    if (added || e.file != sprite.file) Load(sprite, e);
    return e.texture ? &e : nullptr;
}

void SpriteTextures::Load(const Sprite& sprite, Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = Entry{sprite.file};
    if (sprite.pixels) {
        LoadPixels(sprite, e);
        return;
    }
    SDL_Surface* surface = IMG_Load(sprite.file.c_str());
    if (!surface) {
        spdlog::error("sprite {}: cannot decode {}: {}", sprite.name, sprite.file, IMG_GetError());
        return;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.width = surface->w;
    e.height = surface->h;
    SDL_FreeSurface(surface);
    if (!e.texture) {
        spdlog::error("sprite {}: cannot make a texture of {}: {}", sprite.name, sprite.file, SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
}

void SpriteTextures::LoadPixels(const Sprite& sprite, Entry& e) {
    const SpritePixels& p = *sprite.pixels;
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) {
        spdlog::error("sprite {}: its pixels do not match its size", sprite.name);
        return;
    }
    // The surface only borrows the pixels for the copy into the texture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(p.rgba.data()), p.width, p.height, 32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        spdlog::error("sprite {}: cannot wrap its pixels: {}", sprite.name, SDL_GetError());
        return;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.width = p.width;
    e.height = p.height;
    SDL_FreeSurface(surface);
    if (!e.texture) {
        spdlog::error("sprite {}: cannot make a texture of its pixels: {}", sprite.name, SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
