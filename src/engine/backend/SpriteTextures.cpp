/*
 * Keeps SDL textures for sprites, in one cache for pictures from files and another for pictures
 * made at run time. Get chooses by whether the sprite carries pixels, then returns the cached
 * entry or creates it on the spot. Failures are cached too, as entries without a texture.
 * ReleaseUnused sweeps the run-time cache alone; file textures stay until the destructor.
 */
#include "SpriteTextures.h"

#include <SDL2/SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

// SDL_DestroyRenderer frees a renderer's textures as well, so this has to run before the renderer
// is destroyed.
SpriteTextures::~SpriteTextures() {
    for (auto& [_, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& r : runtime_)
        if (r.entry.texture) SDL_DestroyTexture(r.entry.texture);
}

const SpriteTextures::Entry* SpriteTextures::Get(const Sprite& sprite) {
    if (sprite.pixels) return GetRuntime(sprite);
    auto [it, added] = entries_.try_emplace(&sprite);
    Entry& e = it->second;
    if (added || e.file != sprite.file) Load(sprite, e);
    return e.texture ? &e : nullptr;
}

void SpriteTextures::Load(const Sprite& sprite, Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    // The entry is reset with its file name before decoding, so a failed load leaves no texture
    // and Get does not try that file again.
    e = Entry{sprite.file};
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

const SpriteTextures::Entry* SpriteTextures::GetRuntime(const Sprite& sprite) {
    const void* key = sprite.pixels.get();
    // The address alone is not enough: once the pixels are freed, new ones may land at the same
    // place. An expired entry is therefore passed over.
    for (auto& r : runtime_)
        if (r.pixels == key && !r.alive.expired()) return r.entry.texture ? &r.entry : nullptr;
    // Stored before the checks below, so a bad picture is logged once and not on each draw.
    RuntimeEntry& r = runtime_.emplace_back();
    r.pixels = key;
    r.alive = sprite.pixels;
    const SpritePixels& p = *sprite.pixels;
    // Four bytes per pixel, tightly packed: a 2 x 3 picture needs exactly 24. A shorter buffer
    // would make SDL read past its end.
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) {
        spdlog::error("sprite {}: its pixels do not make a {} x {} picture", sprite.name, p.width, p.height);
        return nullptr;
    }
    // The surface only borrows the pixels for the copy into the texture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(p.rgba.data()), p.width, p.height, 32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        r.entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!r.entry.texture) {
        spdlog::error("sprite {}: cannot make a texture of its pixels: {}", sprite.name, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(r.entry.texture, SDL_BLENDMODE_BLEND);
    r.entry.width = p.width;
    r.entry.height = p.height;
    return &r.entry;
}

// Entries without a texture are removed here too once their pixels are gone.
void SpriteTextures::ReleaseUnused() {
    std::erase_if(runtime_, [](RuntimeEntry& r) {
        if (!r.alive.expired()) return false;
        if (r.entry.texture) SDL_DestroyTexture(r.entry.texture);
        return true;
    });
}

}  // namespace engine
