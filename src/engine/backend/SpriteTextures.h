#pragma once

#include <string>
#include <unordered_map>

#include <SDL2/SDL.h>

#include "../Sprite.h"

namespace engine {

// The decoded pixels of sprites as textures of one SDL renderer, loaded with SDL2_image on first use (or
// copied from a run-time sprite's pixels).
// A file that cannot be decoded is logged once and then drawn as nothing.
class SpriteTextures {
  public:
    struct Entry {
        std::string file;
        SDL_Texture* texture = nullptr;  // nullptr: the file could not be decoded
        int width = 0;                   // pixels of the decoded picture
        int height = 0;
    };

    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of `sprite`, or nullptr when its file is broken. Valid until this object dies.
    const Entry* Get(const Sprite& sprite);

  private:
    void Load(const Sprite& sprite, Entry& entry);
    void LoadPixels(const Sprite& sprite, Entry& entry);
    SDL_Renderer* renderer_;
    // Keyed by address (Resources keeps sprites for the life of the app); the file is compared too, so
    // a different sprite at a reused address is loaded afresh.
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace engine
