/*
 * Renders texts with SDL_ttf into cached textures, shrinking the font until the text fits its box.
 * Get looks up text and layout, and on a miss calls Render, which tries sizes through RenderAt,
 * which in turn takes an open font from Font. BeginFrame advances the frame counter that stamps
 * fonts and entries, and evicts by it. It must run before the first Get, since no font can be
 * opened until it has supplied the resources.
 */
#include "TextTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <spdlog/spdlog.h>

#include "../Resources.h"

namespace engine {

namespace {
// Each step multiplies before the next value is mixed in, so the order counts and swapping box
// width and height changes the key. Collisions remain possible; Get checks for them.
uint64_t HashOf(std::string_view text, const TextTextures::Layout& l) {
    uint64_t h = std::hash<std::string_view>{}(text);
    for (uint64_t v : {uint64_t(l.pixelSize), uint64_t(l.bold), uint64_t(l.wrap), uint64_t(l.align),
                       uint64_t(uint32_t(l.boxWidth)), uint64_t(uint32_t(l.boxHeight))})
        h = (h ^ v) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
    return h;
}

int WrappedAlign(TextTextures::Align a) {
    switch (a) {
        case TextTextures::Align::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextTextures::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

constexpr SDL_Color kWhite{255, 255, 255, 255};
}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) spdlog::error("text: SDL_ttf failed to start: {}", TTF_GetError());
}

TextTextures::~TextTextures() {
    // No entry has a stamp later than frame_, so an idle limit of 0 drops them all. The fonts
    // follow, and both must be gone before TTF_Quit.
    DropIdle(0);
    for (auto& [_, f] : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

void TextTextures::BeginFrame(const Resources& resources) {
    resources_ = &resources;
    ++frame_;
    if (entries_.size() > kMaxEntries) {
        DropIdle(1);
    } else if (frame_ % 30 == 0) {
        // Sweeping every 30th frame saves walking the map on each one. An entry last used in frame
        // 100 is due from frame 220 and goes in the sweep of frame 240.
        DropIdle(kMaxIdleFrames);
        for (auto it = fonts_.begin(); it != fonts_.end();) {
            // A font's stamp moves when a text is rendered, not when a cached texture is reused.
            // Closing it does not harm existing textures, and Font opens it again on demand.
            if (it->second.lastUsed + 10 * kMaxIdleFrames < frame_) {
                TTF_CloseFont(it->second.font);
                it = fonts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void TextTextures::DropIdle(uint64_t maxIdle) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + maxIdle <= frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

TTF_Font* TextTextures::Font(int pixelSize, bool bold) {
    if (!ttfReady_ || !resources_) return nullptr;
    FontEntry& f = fonts_[pixelSize * 2 + (bold ? 1 : 0)];
    f.lastUsed = frame_;
    if (!f.font) {
        std::string path = resources_->FontPath(bold);
        f.font = TTF_OpenFont(path.c_str(), pixelSize);
        // A failed open is retried on a later call, but only the first failure is logged.
        if (!f.font && !fontFailureLogged_) {
            fontFailureLogged_ = true;
            spdlog::error("text: cannot open font {}: {}", path, TTF_GetError());
        }
    }
    return f.font;
}

SDL_Surface* TextTextures::RenderAt(int size, const Layout& l, float& fit) {
    TTF_Font* font = Font(size, l.bold);
    if (!font) return nullptr;
    // Set on each render because layouts with different alignments share one font object.
    TTF_SetFontWrappedAlign(font, WrappedAlign(l.align));
    // A wrap width of 0 makes SDL_ttf break at newlines only.
    Uint32 wrapAt = l.wrap ? static_cast<Uint32>(std::max(1, l.boxWidth)) : 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), kWhite, wrapAt);
    if (!s) return nullptr;
    // Fits when the widest line is within the width and the lines within the height; a single line
    // counts at its nominal size, so a box as high as the font size keeps it.
    int skip = std::max(1, TTF_FontLineSkip(font));
    // Rounds to the nearest line count: with a line skip of 24, a surface 50 high gives (50 + 12)
    // / 24 = 2 lines.
    int lines = std::max(1, (s->h + skip / 2) / skip);
    int needed = lines == 1 ? size : s->h;
    fit = 1.0f;
    // The tighter of the two ratios wins: 300 pixels in a box of 200 gives 0.67, and a worse
    // height lowers it further.
    if (s->w > l.boxWidth) fit = static_cast<float>(l.boxWidth) / static_cast<float>(s->w);
    if (needed > l.boxHeight)
        fit = std::min(fit, static_cast<float>(l.boxHeight) / static_cast<float>(needed));
    return s;
}

// The caller owns the returned surface. The text is copied to scratch_ first because RenderAt
// reads it from there.
SDL_Surface* TextTextures::Render(std::string_view text, const Layout& l, bool& fits) {
    scratch_.assign(text);
    int size = std::max(1, l.pixelSize);
    float fit = 1.0f;
    SDL_Surface* s = RenderAt(size, l, fit);
    fits = fit >= 1.0f;
    if (!s || fits || size == 1) return s;
    SDL_FreeSurface(s);
    // The largest size that fits, searched from the proportional guess (exact for one line; wrapped
    // text re-wraps into fewer lines as it shrinks, so the guess can be far too small).
    int lo = 1, hi = size - 1;
    // At size 40 with a fit of 0.5 the first probe is 20, within 1 to 39. If 20 fits, lo becomes
    // 21 and the next probe is 30.
    int probe = std::clamp(static_cast<int>(std::floor(static_cast<float>(size) * fit)), lo, hi);
    SDL_Surface* best = nullptr;
    for (int round = 0; round < 8 && lo <= hi; ++round) {
        SDL_Surface* attempt = RenderAt(probe, l, fit);
        if (!attempt) break;
        if (fit >= 1.0f) {
            // The earlier best is smaller, since lo has moved past it, so the new attempt replaces
            // it.
            if (best) SDL_FreeSurface(best);
            best = attempt;
            lo = probe + 1;
        } else {
            SDL_FreeSurface(attempt);
            hi = probe - 1;
        }
        probe = (lo + hi + 1) / 2;
    }
    if (best) {
        fits = true;
        return best;
    }
    // No tried size fitted. When even size 1 was too big, hi is 0 and is raised to 1, and fits
    // then tells the caller that the text overflows.
    s = RenderAt(std::max(1, hi), l, fit);
    fits = fit >= 1.0f;
    return s;
}

const TextTextures::Entry* TextTextures::Get(std::string_view text, const Layout& layout) {
    if (text.empty()) return nullptr;
    uint64_t key = HashOf(text, layout);
    auto it = entries_.find(key);
    // Equal keys do not prove equal texts, so both layout and text are compared before the entry
    // is reused.
    if (it != entries_.end() && it->second.layout == layout && it->second.text == text) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    // Reached on a miss or a collision. In a collision the newer text takes over the slot, so the
    // old texture is destroyed before the entry is overwritten.
    Entry& e = entries_[key];
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = Entry{std::string(text), layout};
    e.lastUsed = frame_;
    SDL_Surface* s = Render(text, layout, e.fits);
    if (!s) {
        // Remembered as undrawable so a bad text is not retried (and logged) every frame.
        spdlog::debug("text: cannot render \"{}\": {}", text, TTF_GetError());
        return nullptr;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.width = s->w;
    e.height = s->h;
    SDL_FreeSurface(s);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return e.texture ? &e : nullptr;
}

}  // namespace engine
