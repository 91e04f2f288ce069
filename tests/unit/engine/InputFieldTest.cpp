/*
 * Checks how the input field measures text in UTF-16 units, applies its limit, masks passwords and
 * deletes.
 */
#include "EngineFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST(InputField, CountsUtf16CodeUnits) {
    struct Case {
        const char* text;
        size_t units;
    } cases[] = {
        {"", 0},     {"abc", 3}, {"İŞĞÜÖÇ", 6},
        {"⚽", 1},    {"😀", 2},   {"e\xCC\x81", 2} /* e + combining acute */,
        {"שלום", 4},
    };
    for (auto& c : cases) EXPECT_EQ(InputField::Utf16Length(c.text), c.units) << c.text;
}

TEST_F(EngineTest, TypingRespectsTheLimitAndPasswordsAreMasked) {
    GameObject& o = canvas().CreateChild("signinPassword");
    o.CreateChild("Text").AddComponent<Text>();
    auto& f = o.AddComponent<InputField>();
    f.contentType = InputField::ContentType::Password;
    f.characterLimit = 4;
    // Units used are 1 + 1 + 2 = 4, so "c" no longer fits. The mask has one star per character,
    // three here, and Backspace removes the whole emoji.
    f.Type("ab😀cd");
    EXPECT_EQ(f.text(), "ab😀");
    EXPECT_EQ(o.Find("Text")->GetComponent<Text>()->text, "***");
    f.Backspace();
    EXPECT_EQ(f.text(), "ab");
}
