#pragma once

#include "Component.h"
#include "Sprite.h"

namespace engine {

// Plays clips: once (effects) or looping (music). Muting silences it without stopping it.
class AudioSource : public Component {
  public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    bool mute = false;

    void Play();                           // plays `clip`
    void PlayOneShot(const AudioClip* c);  // plays `c` over whatever plays
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }  // clips started, for tests and diagnostics
    const AudioClip* lastPlayed() const { return lastPlayed_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    bool playing_ = false;
    int playCount_ = 0;
    const AudioClip* lastPlayed_ = nullptr;
    int channel_ = -1;
    bool appliedMute_ = false;
};

}  // namespace engine
