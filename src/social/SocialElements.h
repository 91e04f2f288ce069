#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

// Finding and filling the named elements of the friends screen and its panels. A missing element is
// logged once per look-up and skipped, so a damaged template shows less but never stops the screen.
namespace social {

engine::Text* TextIn(engine::GameObject& root, std::string_view name);
engine::Image* ImageIn(engine::GameObject& root, std::string_view name);
engine::Button* ButtonIn(engine::GameObject& root, std::string_view name);
void SetText(engine::GameObject& root, std::string_view name, const std::string& text);
// Shows `sprite` in the image `name` at the sprite's own size; nullptr leaves the image as it is.
void SetSpriteSized(engine::GameObject& root, std::string_view name, const engine::Sprite* sprite);
void SetShown(engine::GameObject& root, std::string_view name, bool shown);
// Makes `action` the button's only action.
void Wire(engine::GameObject& root, std::string_view name, std::function<void()> action);

}  // namespace social
