#pragma once

#include "../Math.h"

namespace engine {

// A component that reacts to the pointer (mouse or touch). Positions are canvas units.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vec2 /*canvasPos*/) {}
    virtual void OnDrag(Vec2 /*canvasPos*/, Vec2 /*delta*/) {}
    // `inside` tells whether the pointer was released over the element it went down on.
    virtual void OnPointerUp(Vec2 /*canvasPos*/, bool /*inside*/) {}
    // False: the element refuses pointers (a non-interactable button).
    virtual bool AcceptsPointer() const { return true; }
};

}  // namespace engine
