/*
 * Turns SDL input events into pointer calls and text edits on an EventSystem and key presses on an
 * Input, one event per Dispatch call. Pointer positions pass through a PointerSpace, which For
 * builds from the window and pixel sizes, so the caller must rebuild it when those change. Between
 * events the translator remembers whether the left button is held and which finger owns which
 * slot; moves and releases without an accepted press are dropped. Keys go to the focused field or
 * to Input, depending on focus.
 */
#include "SdlEvents.h"

#include <algorithm>

#include "../EventSystem.h"
#include "../ui/Canvas.h"

namespace engine {

// Mouse positions come in window points, not pixels, so they are divided by the window size; the
// floor of 1 avoids dividing by zero.
Vec2 PointerSpace::ToCanvas(float x, float y) const {
    return NormalizedToCanvas(x / static_cast<float>(std::max(1, windowWidth)),
                              y / static_cast<float>(std::max(1, windowHeight)));
}

Vec2 PointerSpace::NormalizedToCanvas(float x, float y) const {
    float u = width > 0.0f ? (x - left) / width : x;
    float v = height > 0.0f ? (y - top) / height : y;
    return {u * canvasSize.x, (1.0f - v) * canvasSize.y};
}

PointerSpace PointerSpace::For(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    PointerSpace space{windowWidth, windowHeight, Canvas::SizeFor(pixelWidth, pixelHeight)};
    PixelRect view = Canvas::ViewportFor(pixelWidth, pixelHeight);
    // Fractions hold in pixels and points alike: a view starting at pixel 320 of 2560 gives left
    // 0.125, which is point 160 of a 1280-point window. Without a pixel size the defaults stay,
    // the whole window.
    if (pixelWidth > 0 && pixelHeight > 0) {
        float pw = static_cast<float>(pixelWidth), ph = static_cast<float>(pixelHeight);
        space.left = static_cast<float>(view.x) / pw;
        space.top = static_cast<float>(view.y) / ph;
        space.width = static_cast<float>(view.w) / pw;
        space.height = static_cast<float>(view.h) / ph;
    }
    return space;
}

std::optional<Key> SdlEventTranslator::KeyFor(const SDL_Keysym& k) {
    // Movement keys by position, so WASD sits under the same fingers on every keyboard layout.
    switch (k.scancode) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            break;
    }
    // The remaining keys go by symbol, which follows the user's layout.
    switch (k.sym) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // the phone's back button
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        default:
            return std::nullopt;
    }
}

namespace {
// Escape, Tab and the arrows are left out, so they reach Input even while a field is focused.
bool TypesIntoField(Key k) {
    return k == Key::Space || k == Key::W || k == Key::A || k == Key::S || k == Key::D ||
           k == Key::Backspace || k == Key::Enter;
}
}  // namespace

// Looks for the finger's existing slot before claiming the lowest free one, so a repeated press
// keeps its slot. The used flag decides, not the id, because a freed slot holds id 0.
int SdlEventTranslator::FingerSlot(SDL_FingerID finger, bool claim) {
    for (int i = 1; i < EventSystem::kMaxPointers; ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) return i;
    if (!claim) return -1;
    for (int i = 1; i < EventSystem::kMaxPointers; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    return -1;  // more fingers than pointers: the extra one is ignored
}

bool SdlEventTranslator::Dispatch(const SDL_Event& e, const PointerSpace& space, Input& input,
                                  EventSystem& events) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            return e.window.event != SDL_WINDOWEVENT_CLOSE;

        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            events.PointerDown(
                space.ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            events.PointerMove(
                space.ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            events.PointerUp(space.ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;

        // Each finger is its own pointer (1 and up; the mouse is 0), so the joystick and a button
        // can be held at the same time.
        case SDL_FINGERDOWN: {
            // Only a press claims a slot. A finger that found none stays ignored until it is
            // lifted and pressed again, even if a slot frees up meanwhile.
            int slot = FingerSlot(e.tfinger.fingerId, true);
            if (slot > 0) events.PointerDown(space.NormalizedToCanvas(e.tfinger.x, e.tfinger.y), slot);
            break;
        }
        case SDL_FINGERMOTION: {
            int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot > 0) events.PointerMove(space.NormalizedToCanvas(e.tfinger.x, e.tfinger.y), slot);
            break;
        }
        case SDL_FINGERUP: {
            int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot <= 0) break;
            events.PointerUp(space.NormalizedToCanvas(e.tfinger.x, e.tfinger.y), slot);
            fingers_[slot] = 0;
            fingerUsed_[slot] = false;
            break;
        }

        case SDL_KEYDOWN: {
            std::optional<Key> key = KeyFor(e.key.keysym);
            if (!key) break;
            if (events.focused() && TypesIntoField(*key)) {
                // Held backspace keeps deleting, as in any text field.
                if (*key == Key::Backspace) events.Backspace();
                // A held Enter sends repeated key-downs; only the first one submits.
                if (*key == Key::Enter && !e.key.repeat) events.Submit();
                break;
            }
            // Repeats are dropped, so one hold is one press.
            if (!e.key.repeat) input.PressKey(*key);
            break;
        }
        case SDL_KEYUP:
            // Always released, so a key pressed before a field took focus does not stay down.
            if (std::optional<Key> key = KeyFor(e.key.keysym)) input.ReleaseKey(*key);
            break;
        case SDL_TEXTINPUT:
            if (events.focused()) events.TypeText(e.text.text);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace engine
