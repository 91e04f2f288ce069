#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// Finding and wiring the elements of the team templates by the names the templates give them. A missing
// element is logged once per lookup and skipped, so a broken template never stops a screen.
namespace teams {

// The first element of that name below `root` (active or not), or nullptr with a log line.
engine::GameObject* Element(engine::GameObject& root, std::string_view name);
// The label of that name below `root`, or nullptr with a log line.
engine::Text* Label(engine::GameObject& root, std::string_view name);
void SetLabel(engine::GameObject& root, std::string_view name, const std::string& text);
// The label that `object` carries (nullptr for none, logged when `object` is there but carries none).
engine::Text* LabelOf(engine::GameObject* object);

// Makes the button `object` run `action` only (earlier actions are removed).
void Wire(engine::GameObject& button, std::function<void()> action);
// The same for the button of that name below `root`.
void Wire(engine::GameObject& root, std::string_view name, std::function<void()> action);

// Shows the menu's notification for a code or text.
void Notify(std::string_view code);

// The dialog close: ignored while any tween runs; the panel shrinks away, the background fades out and
// the dialog is destroyed.
void CloseDialog(engine::GameObject& dialog);

}  // namespace teams
