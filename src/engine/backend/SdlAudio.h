#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine {

struct AudioClip;

// The sound device through SDL2_mixer. Start-up never fails for audio: without a device it logs one
// line and stays silent. Clips are decoded on first use and kept.
class SdlAudio {
  public:
    static constexpr int kChannels = 32;

    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }
    // Starts `clip` on a free channel; a voice id for Stop/SetVolume, or -1 (silent, no free channel,
    // or a clip that cannot be decoded). A voice id names one playback: once its channel plays something
    // else, the old id no longer reaches it.
    int Play(const AudioClip& clip, bool loop, float volume);
    void Stop(int voice);
    void SetVolume(int voice, float volume);

  private:
    Mix_Chunk* Chunk(const AudioClip& clip);
    int ChannelOf(int voice) const;

    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr: failed to decode
    std::array<uint32_t, kChannels> generation_{};
};

}  // namespace engine
