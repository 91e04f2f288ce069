#pragma once

#include <cstdint>
#include <string>

#include "Math.h"

namespace engine {

class Input;
struct AudioClip;

// What the frame loop needs from the platform. One implementation opens an SDL2 window with audio;
// the headless one has no window and no audio device and draws only for screenshots.
class Backend {
  public:
    virtual ~Backend() = default;

    // Window size in pixels (the headless backend reports the size it was given).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Reads pending window events into `input` and pointer events into the UI. False: quit asked.
    virtual bool PumpEvents(Input& input) = 0;
    // Draws the world and the canvases of the active and persistent scenes and shows them; a window
    // nobody can see (hidden or minimised) is left as it is.
    virtual void Render() = 0;
    // Pictures shown so far (0 for a backend without a window).
    virtual std::uint64_t framesPresented() const { return 0; }
    // Draws a frame and writes it to a PNG file; false on failure (`error` says why).
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    // Seconds since start, from the real clock.
    virtual double RealTime() const = 0;
    virtual void Sleep(double seconds) = 0;

    // Audio: a channel number for a started clip, or -1 (no device, or the clip failed to load).
    virtual int PlayClip(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopChannel(int channel) = 0;
    virtual void SetChannelVolume(int channel, float volume) = 0;
    virtual void SetTextInput(bool on) = 0;
    virtual void KeepScreenOn() = 0;
};

}  // namespace engine
