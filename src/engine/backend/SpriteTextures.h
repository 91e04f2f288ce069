#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>

#include "../Sprite.h"

namespace engine {

// The decoded pixels of sprites as textures of one SDL renderer, loaded with SDL2_image on first use.
// A file that cannot be decoded is logged once and then drawn as nothing. Pictures made at run time
// (Sprite::pixels) get their texture from their pixels, and lose it once their pixels are released.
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

    // The texture of `sprite`, or nullptr when its file is broken. Valid until this object dies, or, for a
    // picture made at run time, until the next ReleaseUnused() after its pixels are gone.
    const Entry* Get(const Sprite& sprite);
    // Frees the textures of run-time pictures whose pixels no one keeps any more (once a frame).
    void ReleaseUnused();
    // Textures of run-time pictures held now (tests).
    size_t runtimeCount() const { return runtime_.size(); }

  private:
    struct RuntimeEntry {
        const void* pixels = nullptr;  // identity of the pixels the texture was made from
        std::weak_ptr<const SpritePixels> alive;
        Entry entry;
    };
    void Load(const Sprite& sprite, Entry& entry);
    const Entry* GetRuntime(const Sprite& sprite);
    SDL_Renderer* renderer_;
    // Keyed by address (Resources keeps sprites for the life of the app); the file is compared too, so
    // a different sprite at a reused address is loaded afresh.
    std::unordered_map<const Sprite*, Entry> entries_;
    // Few at a time (a screen's downloaded picture), so a list searched by pixels.
    std::vector<RuntimeEntry> runtime_;
};

}  // namespace engine
