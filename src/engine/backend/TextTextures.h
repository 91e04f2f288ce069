#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace engine {

class Resources;

// Rendered texts as white textures of one SDL renderer (the draw tints them, so colour and alpha
// changes cost nothing). Entries unused for `kMaxIdleFrames` draws are dropped, so a label whose text
// changes every frame does not pile up textures.
class TextTextures {
  public:
    enum class Align { Left, Center, Right };
    struct Layout {
        int pixelSize = 0;  // requested font size in output pixels
        bool bold = false;
        bool wrap = false;  // wrap at boxWidth; either way the text shrinks until it fits the box
        Align align = Align::Center;
        int boxWidth = 0;  // output pixels
        int boxHeight = 0;
        bool operator==(const Layout&) const = default;
    };
    struct Entry {
        std::string text;
        Layout layout;
        SDL_Texture* texture = nullptr;
        int width = 0;  // pixels
        int height = 0;
        bool fits = true;  // false: too big for the box even at the smallest size (the draw cuts it)
        uint64_t lastUsed = 0;
    };

    static constexpr uint64_t kMaxIdleFrames = 120;
    static constexpr size_t kMaxEntries = 2048;

    explicit TextTextures(SDL_Renderer* renderer);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // Called once per drawn frame: advances the clock that ages entries and drops the stale ones.
    void BeginFrame(const Resources& resources);
    // The texture of a UTF-8 text, or nullptr when it cannot be drawn (empty, no font). Valid until the
    // next BeginFrame.
    const Entry* Get(std::string_view text, const Layout& layout);
    size_t size() const { return entries_.size(); }

  private:
    TTF_Font* Font(int pixelSize, bool bold);
    // The text drawn at the largest size up to the requested one that fits the box.
    SDL_Surface* Render(std::string_view text, const Layout& layout, bool& fits);
    // The text at one size; `fit` < 1 says by how much it overflows the box.
    SDL_Surface* RenderAt(int pixelSize, const Layout& layout, float& fit);
    void DropIdle(uint64_t maxIdle);

    struct FontEntry {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    const Resources* resources_ = nullptr;
    bool ttfReady_ = false;
    bool fontFailureLogged_ = false;
    uint64_t frame_ = 0;
    std::string scratch_;  // NUL-terminated copy of the text for SDL_ttf, reused
    // Keyed by a hash of text and layout; the entry keeps both to tell a collision from a hit.
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<int, FontEntry> fonts_;  // key: pixel size * 2 + bold
};

}  // namespace engine
