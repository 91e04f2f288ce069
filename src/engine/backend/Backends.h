#pragma once

#include <memory>

#include "../Backend.h"

namespace engine {

struct AppOptions;

// A resizable, HiDPI-aware window titled "Disc Soccer" with a vsynced renderer and, when a sound
// device answers, SDL2_mixer audio. nullptr (with one logged line) when no window can be opened.
std::unique_ptr<Backend> MakeSdlBackend(const AppOptions& options);
// No window and no audio device; draws only for screenshots, into an offscreen software renderer of
// the options' size.
std::unique_ptr<Backend> MakeHeadlessBackend(const AppOptions& options);

}  // namespace engine
