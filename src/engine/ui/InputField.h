#pragma once

#include <functional>
#include <string>

#include "../Component.h"
#include "PointerHandler.h"

namespace engine {

class Text;

// A one-line text field. The text is UTF-8; `Utf16Length` counts UTF-16 code units, as the account
// rules measure lengths. The shown text lives in a child Text named "Text", the hint in "Placeholder".
class InputField : public Component, public PointerHandler {
  public:
    enum class ContentType { Standard, Email, Password };
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // UTF-16 code units; 0 = no limit

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // Appends typed text (UTF-8), respecting the character limit.
    void Type(std::string_view utf8);
    void Backspace();
    size_t Utf16Length() const;
    static size_t Utf16Length(std::string_view utf8);

    bool focused() const { return focused_; }
    void SetFocused(bool focused);
    std::function<void(const std::string&)> onValueChanged;
    std::function<void()> onSubmit;

    void Awake() override;
    void OnPointerUp(Vec2, bool inside) override;

  private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
