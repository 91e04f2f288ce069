#include "EngineFixture.h"
#include "engine/PropertyReader.h"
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

namespace {
// A component of a game as the templates see it: one property read with a PropertyReader.
struct Probe : Component {
    float speed = 0.0f;
};
// One that reads its property by hand and declares it.
struct HandProbe : Component {
    float length = 0.0f;
};

void RegisterProbes() {
    templates::RegisterComponent("Probe",
                                 [](GameObject& o, const json& props, std::string& error) -> Component* {
                                     auto& p = o.AddComponent<Probe>();
                                     PropertyReader rd{props, PropertyReader::kNoElement, error};
                                     return rd.Float("speed", p.speed) ? &p : nullptr;
                                 });
    templates::RegisterComponent("HandProbe",
                                 [](GameObject& o, const json& props, std::string&) -> Component* {
                                     auto& p = o.AddComponent<HandProbe>();
                                     if (props.contains("length") && props["length"].is_number())
                                         p.length = props["length"].get<float>();
                                     return &p;
                                 });
    templates::DeclareProperties("HandProbe", {"length"});
}
}  // namespace

TEST_F(EngineTest, AKeyNothingReadsIsAnErrorNamingTheElementPath) {
    RegisterProbes();
    struct Case {
        const char* description;
        const char* expected;  // the whole message
    } cases[] = {
        // an element's own keys
        {R"({"name": "Main", "children": [{"name": "PlayBtn", "imgae": {}, "button": {}}]})",
         R"(Main/PlayBtn: unknown key "imgae" (did you mean "image"?))"},
        {R"({"name": "Main", "chlidren": []})", R"(Main: unknown key "chlidren" (did you mean "children"?))"},
        // its rect
        {R"({"name": "Main", "rect": {"anchor": "center", "sise": [10, 10]}})",
         R"(Main/rect: unknown key "sise" (did you mean "size"?))"},
        // a built-in component block
        {R"({"name": "Main", "text": {"text": "0", "colour": "#ffffff"}})",
         R"(Main/text: unknown key "colour" (did you mean "color"?))"},
        {R"({"name": "Main", "button": {"enabled": false}})", R"(Main/button: unknown key "enabled")"},
        {R"({"name": "Main", "image": "ui/panel"})", R"(Main/image: must be an object)"},
        // a game component's properties, read with a PropertyReader or declared as read by hand
        {R"({"name": "Main", "components": [{"type": "Probe", "sped": 2}]})",
         R"(Main: component "Probe": unknown key "sped" (did you mean "speed"?))"},
        {R"({"name": "Main", "components": [{"type": "HandProbe", "lenght": 2}]})",
         R"(Main: component "HandProbe": unknown key "lenght" (did you mean "length"?))"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(templates::Build(json::parse(c.description), error)) << c.description;
        EXPECT_EQ(error, c.expected);
    }
    std::string error;
    auto ok = templates::Build(json::parse(R"({"name": "Main", "components": [{"type": "Probe", "speed": 2},
        {"type": "HandProbe", "length": 3}]})"),
                               error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->GetComponent<Probe>()->speed, 2.0f);
    EXPECT_EQ(ok->GetComponent<HandProbe>()->length, 3.0f);
}
