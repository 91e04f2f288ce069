/*
 * Plays sound clips on SDL2_mixer channels and hands out voice ids that go stale when a channel is
 * reused. Play decodes a clip through Chunk, takes the first idle channel and packs the channel
 * number and its generation into the id. Stop and SetVolume unpack that id with ChannelOf and do
 * nothing when the generation has moved on. If the constructor gets no device, open_ stays false
 * and these calls have no effect.
 */
#include "SdlAudio.h"

#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "../Math.h"
#include "../Sprite.h"

namespace engine {

namespace {
constexpr int kChannelBits = 5;  // 32 channels
static_assert(1 << kChannelBits == SdlAudio::kChannels);
// The generation gets the 26 bits above the channel, so a packed id stays a non-negative int and
// -1 is free to mean failure.
constexpr uint32_t kGenerationMask = (1u << (31 - kChannelBits)) - 1;

int MixVolume(float v) {
    return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("audio: no sound system ({}); running silent", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::warn("audio: no sound device ({}); running silent", Mix_GetError());
        // The destructor returns early when open_ is false, so the subsystem is given back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops before the chunks it reads from are freed.
    Mix_HaltChannel(-1);
    for (auto& [_, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
    // The nullptr goes in before decoding, so a broken file is neither decoded nor logged again.
    auto [it, added] = chunks_.try_emplace(clip.file, nullptr);
    if (added) {
        it->second = Mix_LoadWAV(clip.file.c_str());
        if (!it->second)
            spdlog::error("audio: cannot decode {} ({}): {}", clip.name, clip.file, Mix_GetError());
    }
    return it->second;
}

int SdlAudio::Play(const AudioClip& clip, bool loop, float volume) {
    if (!open_) return -1;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    // The volume is set on an idle channel before it starts, so no buffer is mixed at the old volume.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_Playing(ch)) continue;
        Mix_Volume(ch, MixVolume(volume));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) != ch) {
            spdlog::debug("audio: cannot play {}: {}", clip.name, Mix_GetError());
            return -1;
        }
        // Generation 0 is skipped on wrap-around, so ids start at 32. Channel 3 in generation 2
        // gives 2 * 32 + 3 = 67, which ChannelOf splits back into 67 & 31 = 3 and 67 >> 5 = 2.
        uint32_t gen = (generation_[ch] + 1) & kGenerationMask;
        generation_[ch] = gen ? gen : 1;
        return static_cast<int>(generation_[ch] << kChannelBits) | ch;
    }
    spdlog::debug("audio: no free channel for {}", clip.name);
    return -1;
}

int SdlAudio::ChannelOf(int voice) const {
    if (!open_ || voice < 0) return -1;
    int ch = voice & (kChannels - 1);
    return generation_[ch] == static_cast<uint32_t>(voice) >> kChannelBits ? ch : -1;
}

void SdlAudio::Stop(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

}  // namespace engine
