/*
 * Looks up named elements below a root object and changes them. The typed look-ups go through one
 * template that logs a miss and returns nullptr; the setters build on them and do nothing when
 * they get nullptr, so callers can fill a panel without checking each element.
 */
#include "social/SocialElements.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace social {

namespace {
template <class T>
T* ComponentIn(engine::GameObject& root, std::string_view name) {
    engine::GameObject* o = root.FindDeep(name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    // One message covers two cases: no object of that name, and an object that lacks a T.
    if (!c) spdlog::warn("friends: \"{}\" has no element \"{}\"", root.name(), name);
    return c;
}
}  // namespace

engine::Text* TextIn(engine::GameObject& root, std::string_view name) {
    return ComponentIn<engine::Text>(root, name);
}

engine::Image* ImageIn(engine::GameObject& root, std::string_view name) {
    return ComponentIn<engine::Image>(root, name);
}

engine::Button* ButtonIn(engine::GameObject& root, std::string_view name) {
    return ComponentIn<engine::Button>(root, name);
}

void SetText(engine::GameObject& root, std::string_view name, const std::string& text) {
    if (engine::Text* t = TextIn(root, name)) t->text = text;
}

void SetSpriteSized(engine::GameObject& root, std::string_view name, const engine::Sprite* sprite) {
    engine::Image* image = ImageIn(root, name);
    // With no sprite, both the old picture and the old size stay, so the two keep matching.
    if (!image || !sprite) return;
    image->sprite = sprite;
    image->gameObject().rect.sizeDelta = {static_cast<float>(sprite->width),
                                          static_cast<float>(sprite->height)};
}

void SetShown(engine::GameObject& root, std::string_view name, bool shown) {
    if (engine::GameObject* o = root.FindDeep(name))
        o->SetActive(shown);
    else
        spdlog::warn("friends: \"{}\" has no element \"{}\"", root.name(), name);
}

void Wire(engine::GameObject& root, std::string_view name, std::function<void()> action) {
    engine::Button* b = ButtonIn(root, name);
    if (!b) return;
    // Without this, wiring the same button twice would run both actions on one click.
    b->RemoveAllListeners();
    b->AddListener(std::move(action));
}

}  // namespace social
