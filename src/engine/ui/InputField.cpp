/*
 * Holds the field's UTF-8 text and mirrors it into the child objects. Typing and deleting work out
 * a new string and hand it to SetText, which stores it, refreshes the children and only then calls
 * onValueChanged, so a listener finds the label already up to date.
 */
#include "InputField.h"

#include "../GameObject.h"
#include "Text.h"

namespace engine {

namespace {
// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

size_t InputField::Utf16Length(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
        units += n == 4 ? 2 : 1;  // characters beyond the basic plane take a surrogate pair
        i += n;
    }
    return units;
}

size_t InputField::Utf16Length() const {
    return Utf16Length(text_);
}

void InputField::SetText(std::string text) {
    text_ = std::move(text);
    Refresh();
    if (onValueChanged) onValueChanged(text_);
}

void InputField::Type(std::string_view utf8) {
    std::string next = text_;
    for (size_t i = 0; i < utf8.size();) {
        // A sequence cut off at the end of the input is clamped to the bytes that are left.
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string_view ch = utf8.substr(i, n);
        i += n;
        if (ch.size() == 1 && (ch[0] == '\n' || ch[0] == '\r' || ch[0] == '\t')) continue;
        // With a limit of 5 and 4 units present, an emoji counts 2, so 4 + 2 > 5 ends the loop and
        // drops the rest of the input too.
        if (characterLimit > 0 && Utf16Length(next) + Utf16Length(ch) > static_cast<size_t>(characterLimit))
            break;
        next += ch;
    }
    // The whole input goes through one SetText, so listeners hear of it once, or not at all if
    // nothing was added.
    if (next != text_) SetText(std::move(next));
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte "é" goes as a
    // whole.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

void InputField::SetFocused(bool focused) {
    focused_ = focused;
    Refresh();
}

void InputField::Awake() {
    Refresh();
}

void InputField::OnPointerUp(Vec2, bool) {}

// Shows the text (masked for passwords) in the "Text" child and the hint while empty.
void InputField::Refresh() {
    GameObject& o = gameObject();
    if (GameObject* t = o.Find("Text")) {
        if (auto* label = t->GetComponent<Text>()) {
            if (contentType == ContentType::Password) {
                std::string masked;
                for (size_t i = 0; i < text_.size();) {
                    // Advances by character, so a four-byte emoji shows as one asterisk.
                    i += SequenceLength(static_cast<unsigned char>(text_[i]));
                    masked += "*";
                }
                label->text = masked;
            } else {
                label->text = text_;
            }
        }
    }
    if (GameObject* p = o.Find("Placeholder")) p->SetActive(text_.empty());
}

}  // namespace engine
