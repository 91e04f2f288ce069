#pragma once

#include <string_view>

#include "Handle.h"
#include "Math.h"

namespace engine {

class GameObject;
class InputField;

// Routes pointer and text input to the UI: a press goes to the topmost element under the pointer that
// has a pointer handler (walking up from the hit element), drags and the release go to the same one.
class EventSystem {
  public:
    void PointerDown(Vec2 canvasPos);
    void PointerMove(Vec2 canvasPos);
    void PointerUp(Vec2 canvasPos);
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();

    // The element a press at this point would reach (its handler's object), or nullptr.
    GameObject* Target(Vec2 canvasPos) const;
    InputField* focused() const;
    void Focus(InputField* field);

  private:
    Handle<GameObject> pressed_;
    Handle<GameObject> focusedObject_;
    InputField* focusedField_ = nullptr;
    Vec2 last_;
};

}  // namespace engine
