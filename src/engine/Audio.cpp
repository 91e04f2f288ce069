/*
 * Starts and stops clips through the backend, tracking one channel per source. Play stops the
 * tracked channel before starting another, and Update passes mute changes on to it.
 */
#include "Audio.h"

#include "App.h"

namespace engine {

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Play() {
    if (!clip) return;
    Stop();
    playing_ = true;
    ++playCount_;
    lastPlayed_ = clip;
    if (App::Exists()) channel_ = App::Get().backend().PlayClip(*clip, loop, mute ? 0.0f : volume);
}

// The channel is not kept, so Stop and later muting do not reach this clip. A muted source still
// counts it.
void AudioSource::PlayOneShot(const AudioClip* c) {
    if (!c) return;
    ++playCount_;
    lastPlayed_ = c;
    if (mute || !App::Exists()) return;
    App::Get().backend().PlayClip(*c, false, volume);
}

void AudioSource::Stop() {
    if (channel_ >= 0 && App::Exists()) App::Get().backend().StopChannel(channel_);
    channel_ = -1;
    playing_ = false;
}

void AudioSource::Update() {
    // Muting applies at once to a looping clip that is already playing.
    if (channel_ >= 0 && appliedMute_ != mute && App::Exists()) {
        App::Get().backend().SetChannelVolume(channel_, mute ? 0.0f : volume);
    }
    appliedMute_ = mute;
}

}  // namespace engine
