#pragma once

#include "../EventSystem.h"

#include <optional>

#include <SDL2/SDL.h>

#include "../Input.h"
#include "../Math.h"

namespace engine {

class EventSystem;

// Where pointer positions are mapped: the window in SDL's coordinates (points, y down) and the
// canvas in canvas units (y up) that fills the game's viewport in it.
struct PointerSpace {
    int windowWidth = 1;
    int windowHeight = 1;
    Vec2 canvasSize;
    // The viewport as fractions of the window (left, top, width, height): all of it, or a band across a
    // portrait window. A point on a bar maps outside the canvas and touches nothing.
    float left = 0.0f, top = 0.0f, width = 1.0f, height = 1.0f;
    Vec2 ToCanvas(float x, float y) const;            // window points
    Vec2 NormalizedToCanvas(float x, float y) const;  // 0..1 of the window (touch)
    // The space of a window of this many points whose renderer draws this many pixels.
    static PointerSpace For(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
};

// Translates SDL events: mouse and one touch to pointer down/move/up, keys to Input, typed text and
// backspace/enter to the focused field. The mouse events SDL makes from touches are ignored (the touch
// itself is used), and while a field is focused the keys that type (space, letters) stay in the field.
class SdlEventTranslator {
  public:
    // False when the event asks the application to quit (window closed).
    bool Dispatch(const SDL_Event& event, const PointerSpace& space, Input& input, EventSystem& events);

    static std::optional<Key> KeyFor(const SDL_Keysym& key);

  private:
    bool mouseDown_ = false;
    // Finger ids by pointer slot (slot 0 is the mouse).
    int FingerSlot(SDL_FingerID finger, bool claim);
    SDL_FingerID fingers_[EventSystem::kMaxPointers]{};
    bool fingerUsed_[EventSystem::kMaxPointers]{};
};

}  // namespace engine
