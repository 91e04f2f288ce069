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

}  // namespace engine
