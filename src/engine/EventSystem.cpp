/*
 * Resolves a press to one object by hit test and keeps a handle to it in the pointer's slot, so
 * later moves and the release reach that object wherever the pointer is. Moves may pass the press
 * on to an enclosing ScrollRect. Keyboard text goes to the focused field, which a press also
 * chooses. Pointer ids outside the slots are ignored.
 */
#include "EventSystem.h"

#include "GameObject.h"
#include "Joystick.h"
#include "ui/Canvas.h"
#include "ui/InputField.h"
#include "ui/PointerHandler.h"
#include "ui/ScrollRect.h"

namespace engine {

namespace {
PointerHandler* HandlerOf(GameObject& o) {
    for (auto& c : o.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

// Walks up from the hit element to the first object with a pointer handler. A handler that refuses
// pointers (a non-interactable button) swallows the press.
GameObject* HandlerObject(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        // The nearest handler decides alone: if it refuses, the walk stops and objects further up
        // never see the press.
        if (PointerHandler* h = HandlerOf(*o)) return h->AcceptsPointer() ? o : nullptr;
    }
    return nullptr;
}

constexpr float kDragHandOver = 24.0f;  // canvas units a press on a button may travel before a list scrolls
}  // namespace

GameObject* EventSystem::Target(Vec2 canvasPos) const {
    return HandlerObject(ui::HitTest(canvasPos));
}

void EventSystem::PointerDown(Vec2 pos, int pointer) {
    Pointer* p = Slot(pointer);
    if (!p) return;
    p->last = pos;
    GameObject* target = Target(pos);
    // A handle, since the object may be destroyed before the release; it then reads as none and
    // the later events are dropped.
    p->pressed = target ? target->handle() : Handle<GameObject>();
    InputField* field = target ? target->GetComponent<InputField>() : nullptr;
    // A press on empty space or on an object without an InputField gives null here and so clears
    // the focus.
    if (field != focused()) Focus(field);
    if (target)
        if (auto* h = HandlerOf(*target)) h->OnPointerDown(pos);
}

void EventSystem::PointerMove(Vec2 pos, int pointer) {
    Pointer* p = Slot(pointer);
    if (!p) return;
    Vec2 delta = pos - p->last;
    p->last = pos;
    GameObject* target = p->pressed.get();
    if (!target) return;
    // A drag that starts on a button inside a list scrolls the list instead.
    if (!target->GetComponent<ScrollRect>() && !target->GetComponent<Joystick>()) {
        for (GameObject* o = target->parent(); o; o = o->parent()) {
            if (auto* sr = o->GetComponent<ScrollRect>()) {
                if (delta.Length() > 0.0f && (pos - ui::CenterOf(*target)).Length() > kDragHandOver) {
                    // The button is released with inside = false before the list takes the press,
                    // so each handler gets a matching down and up.
                    if (auto* h = HandlerOf(*target)) h->OnPointerUp(pos, false);
                    p->pressed = o->handle();
                    sr->OnPointerDown(pos);
                    target = o;
                }
                // Only the nearest enclosing list is considered, even if it has not taken over
                // yet.
                break;
            }
        }
    }
    if (auto* h = HandlerOf(*target)) h->OnDrag(pos, delta);
}

void EventSystem::PointerUp(Vec2 pos, int pointer) {
    Pointer* p = Slot(pointer);
    if (!p) return;
    GameObject* target = p->pressed.get();
    // The slot is emptied before the handler runs, and also when the object is already gone.
    p->pressed.reset();
    if (!target) return;
    bool inside = ui::ContainsPoint(*target, pos);
    if (auto* h = HandlerOf(*target)) h->OnPointerUp(pos, inside);
}

InputField* EventSystem::focused() const {
    // focusedField_ is a raw pointer, valid only while its object's handle is alive, so read the
    // focus through this method.
    return focusedObject_ ? focusedField_ : nullptr;
}

void EventSystem::Focus(InputField* field) {
    if (InputField* old = focused(); old && old != field) old->SetFocused(false);
    focusedField_ = field;
    focusedObject_ = field ? field->gameObject().handle() : Handle<GameObject>();
    if (field) field->SetFocused(true);
}

void EventSystem::TypeText(std::string_view utf8) {
    if (InputField* f = focused()) f->Type(utf8);
}

void EventSystem::Backspace() {
    if (InputField* f = focused()) f->Backspace();
}

void EventSystem::Submit() {
    if (InputField* f = focused(); f && f->onSubmit) f->onSubmit();
}

}  // namespace engine
