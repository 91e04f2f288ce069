#pragma once

#include <string_view>

#include "Handle.h"
#include "Math.h"

namespace engine {

class GameObject;
class InputField;

// Routes pointer and text input to the UI: a press goes to the topmost element under the pointer that
// has a pointer handler (walking up from the hit element), drags and the release go to the same one.
// Several pointers (fingers) work at once, each by its id, so a thumb on the joystick and another on the
// shoot button do not disturb each other; the mouse is pointer 0.
class EventSystem {
  public:
    static constexpr int kMaxPointers = 10;
    void PointerDown(Vec2 canvasPos, int pointer = 0);
    void PointerMove(Vec2 canvasPos, int pointer = 0);
    void PointerUp(Vec2 canvasPos, int pointer = 0);
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();

    // The element a press at this point would reach (its handler's object), or nullptr.
    GameObject* Target(Vec2 canvasPos) const;
    InputField* focused() const;
    void Focus(InputField* field);

  private:
    struct Pointer {
        Handle<GameObject> pressed;
        Vec2 last;
    };
    Pointer* Slot(int pointer) {
        return pointer >= 0 && pointer < kMaxPointers ? &pointers_[pointer] : nullptr;
    }
    Pointer pointers_[kMaxPointers];
    Handle<GameObject> focusedObject_;
    InputField* focusedField_ = nullptr;
};

}  // namespace engine
