#include "EngineFixture.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;
using nlohmann::json;

TEST_F(EngineTest, TemplateBuildsTheTreeWithItsParts) {
    json d = json::parse(R"({
        "name": "Main", "rect": "stretch",
        "children": [
            {"name": "coinText", "rect": {"anchor": "topLeft", "pos": [40, -40], "size": [300, 80]},
             "text": {"text": "0", "size": 48, "bold": true, "align": "left", "color": "#ffd84a"}},
            {"name": "PlayBtn", "active": false, "button": {"interactable": false}, "scale": [0.5, 0.5]}
        ]})");
    std::string error;
    auto o = templates::Build(d, error);
    ASSERT_TRUE(o) << error;
    GameObject& main = canvas().AddChild(std::move(o));
    auto* coin = main.Find("coinText")->GetComponent<Text>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->fontSize, 48);
    EXPECT_EQ(coin->align, Text::Align::Left);
    GameObject* play = main.Find("PlayBtn");
    EXPECT_FALSE(play->activeSelf());
    EXPECT_FALSE(play->GetComponent<Button>()->interactable);
    EXPECT_EQ(play->localScale, (Vec2{0.5f, 0.5f}));
    Rect r = ui::WorldRect(*main.Find("coinText"));
    EXPECT_FLOAT_EQ(r.min.x, 40.0f);
    EXPECT_FLOAT_EQ(r.max.y, ui::CanvasSize().y - 40.0f);
}

TEST_F(EngineTest, TemplateErrorsNameTheElementAndTheKey) {
    struct Case {
        const char* description;
        const char* expected;
    } cases[] = {
        {R"({"name": "Panel", "children": [{"name": "Icon", "image": {"sprite": "ui/nothing"}}]})",
         "Panel/Icon/image: \"sprite\" names an unknown sprite \"ui/nothing\""},
        {R"({"name": "Panel", "text": {"size": "big"}})", "Panel/text: \"size\" must be a number"},
        {R"({"name": "Panel", "components": [{"type": "NoSuchThing"}]})",
         "unknown component type \"NoSuchThing\""},
        {R"({"name": "Panel", "include": "Missing"})", "includes an unknown template \"Missing\""},
        {R"({"name": "Panel", "rect": "sideways"})", "unknown rect preset \"sideways\""},
        {R"([1, 2])", "an element must be an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(templates::Build(json::parse(c.description), error)) << c.description;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}
