/*
 * Checks how JSON descriptions become trees of GameObjects, and what message is given when they
 * cannot. Some tests build straight from strings; those on TemplateFilesTest write files to a
 * temporary folder, made with mkdtemp from stdlib.h, and start an App on it, which lets templates
 * include one another. Small probe components, registered before the build, stand in for a game's
 * own. The last test goes the other way and compares the objects that components declare they look
 * up with what the templates and scenes hold.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>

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
    // Build returns a tree that hangs under no parent yet. The move hands its ownership to the
    // canvas, so from here on the objects are reached through main and not through o.
    GameObject& main = canvas().AddChild(std::move(o));
    auto* coin = main.Find("coinText")->GetComponent<Text>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->fontSize, 48);
    EXPECT_EQ(coin->align, Text::Align::Left);
    GameObject* play = main.Find("PlayBtn");
    EXPECT_FALSE(play->activeSelf());
    EXPECT_FALSE(play->GetComponent<Button>()->interactable);
    EXPECT_EQ(play->localScale, (Vec2{0.5f, 0.5f}));
    // A topLeft position is measured from the parent's top left corner with y pointing up, so [40,
    // -40] puts the left edge at 40 and the top edge 40 below the canvas height. The size of [300,
    // 80] then extends right and down from there.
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
        // A match anywhere in the message is enough here, so most cases can leave out the path in
        // front. The tests further down compare whole messages.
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

// Registers an empty component under the given name. Plain is local to the template function, so
// each Tag gives a different component type; with one shared type, an object carrying a Gauge
// could not be told by type from one carrying a Scoreboard. The Tag itself is never defined or
// used as an object.
template <class Tag>
void RegisterPlain(const char* type) {
    struct Plain : Component {};
    templates::RegisterComponent(type, [](GameObject& o, const json&, std::string&) -> Component* {
        return &o.AddComponent<Plain>();
    });
}

// Puts both ways of reading properties into the registry. Call it before building a description
// that names Probe or HandProbe, as the component type is looked up by that name.
void RegisterProbes() {
    templates::RegisterComponent("Probe",
                                 [](GameObject& o, const json& props, std::string& error) -> Component* {
                                     auto& p = o.AddComponent<Probe>();
                                     PropertyReader rd{props, PropertyReader::kNoElement, error};
                                     // A null return tells the build that the component failed,
                                     // with the reason left in error. The component has already
                                     // been added to the object by then, so a failure has to give
                                     // up the whole tree.
                                     return rd.Float("speed", p.speed) ? &p : nullptr;
                                 });
    templates::RegisterComponent("HandProbe",
                                 [](GameObject& o, const json& props, std::string&) -> Component* {
                                     auto& p = o.AddComponent<HandProbe>();
                                     // The contains test has to come first: props is const, and
                                     // the const operator[] of nlohmann::json must not be given a
                                     // key that is absent. A value that is not a number is passed
                                     // over, and length keeps its 0.
                                     if (props.contains("length") && props["length"].is_number())
                                         p.length = props["length"].get<float>();
                                     return &p;
                                 });
    // Nothing can observe which keys the lambda above looks at, so they are listed here. The list
    // is what lets "lenght" be reported as unknown and "length" be offered in its place.
    templates::DeclareProperties("HandProbe", {"length"});
}
}  // namespace

// Runs through each place a key can be misspelt and compares the whole message. A suggestion is
// expected when a known key is close, as "sise" is to "size"; "enabled" on a button has no near
// neighbour and gets none. Keys that are known but stand in the wrong place, such as "values" on a
// child, get a message of their own.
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
        // keys that belong elsewhere
        {R"({"name": "Main", "children": [{"name": "Row", "values": {}}]})",
         R"(Main/Row: "values" belongs at the root of a template)"},
        {R"({"name": "Main", "overrides": {}})", R"(Main: "overrides" belongs beside an "include")"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(templates::Build(json::parse(c.description), error)) << c.description;
        EXPECT_EQ(error, c.expected);
    }
    // The counterpart to the failures: the same two components with their keys spelt correctly
    // must build. The values 2 and 3 differ from the default of 0, so they show that the
    // properties were really read.
    std::string error;
    auto ok = templates::Build(json::parse(R"({"name": "Main", "components": [{"type": "Probe", "speed": 2},
        {"type": "HandProbe", "length": 3}]})"),
                               error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->GetComponent<Probe>()->speed, 2.0f);
    EXPECT_EQ(ok->GetComponent<HandProbe>()->length, 3.0f);
}

// An engine on a folder of templates written by the test.
class TemplateFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "discsoccer-templates-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer it is given and creates the
        // folder under that name. That is why pattern is a writable string, and why dir_ is set
        // from it after the call and not before.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "templates");
    }
    void TearDown() override {
        // The engine goes before the folder it was started on. The error_code form of remove_all
        // keeps a failed deletion from throwing out of the teardown.
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Writes the templates and scenes (name, JSON text) and starts the engine on them.
    void Load(const std::vector<std::pair<std::string, std::string>>& templates,
              const std::vector<std::pair<std::string, std::string>>& scenes = {}) {
        // Ends the previous engine before a new one is made. Without this the assignment below
        // would construct the new App while the old one was still alive, as a test that calls Load
        // in a loop would show.
        app.reset();
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before the engine reads it. Writing a name again replaces the old text, but files
        // from an earlier Load under other names stay in the folder.
        for (const auto& [name, text] : templates)
            std::ofstream(dir_ / "templates" / (name + ".json")) << text;
        // Made even when the test has no scenes, so the engine finds the same folder layout every
        // time.
        std::filesystem::create_directories(dir_ / "scenes");
        for (const auto& [name, text] : scenes) std::ofstream(dir_ / "scenes" / (name + ".json")) << text;
        AppOptions o;
        o.headless = true;
        o.fixedDt = 0.02;
        o.paceToRealClock = false;
        o.assetsDir = dir_.string();
        app = std::make_unique<App>(o);
        std::string error;
        // The assertion returns from the function it stands in, which is why Load has to return
        // void.
        ASSERT_TRUE(app->resources().Load(error)) << error;
    }
    // Reads the text at a path below o, or on o itself when the path is empty. A missing object
    // and an object without a Text both give "<no text>", so a wrong tree shows up as a failed
    // comparison and not as a null access. The path itself must not be null.
    static std::string TextOf(const GameObject& o, const char* path) {
        const GameObject* t = path[0] ? o.Find(path) : &o;
        return t && t->GetComponent<Text>() ? t->GetComponent<Text>()->text : "<no text>";
    }

    std::filesystem::path dir_;
    std::unique_ptr<App> app;
};

TEST_F(TemplateFilesTest, AMisspeltKeyNamesTheFileItIsWrittenInAndThePathOfItsElement) {
    RegisterProbes();
    struct Case {
        const char* playButton;  // the element PlayBtn of Main.json
        const char* fault;       // what follows its path
    } cases[] = {
        {R"({"name": "PlayBtn", "imgae": {}})", R"(: unknown key "imgae" (did you mean "image"?))"},
        {R"({"name": "PlayBtn", "rect": {"sise": [1, 1]}})",
         R"(/rect: unknown key "sise" (did you mean "size"?))"},
        {R"({"name": "PlayBtn", "text": {"colr": "#ffffff"}})",
         R"(/text: unknown key "colr" (did you mean "color"?))"},
        {R"({"name": "PlayBtn", "components": [{"type": "Probe", "sped": 1}]})",
         R"(: component "Probe": unknown key "sped" (did you mean "speed"?))"},
    };
    for (const Case& c : cases) {
        // Splices the faulty button into Main as its one child and writes Menu around it, so the
        // same fault can be reached directly and through an include. Both files are rewritten for
        // each case, which leaves nothing over from the one before.
        Load({{"Main", std::string(R"({"name": "Main", "children": [)") + c.playButton + "]}"},
              {"Menu", R"({"name": "Canvas", "children": [{"include": "Main"}]})"}});
        std::string error;
        EXPECT_FALSE(templates::BuildTemplate("Main", error));
        EXPECT_EQ(error, std::string("templates/Main.json: Main/PlayBtn") + c.fault);
        // Reached through an include, the fault is still reported in the file that holds it.
        EXPECT_FALSE(templates::BuildTemplate("Menu", error));
        // The file stays Main.json, but the path now starts at Menu's root: Main/PlayBtn becomes
        // Canvas/Main/PlayBtn. error still held the first message when the call began, so the
        // exact match also shows that a build replaces the text and does not add to it.
        EXPECT_EQ(error, std::string("templates/Main.json: Canvas/Main/PlayBtn") + c.fault);
    }
}

// Follows values through nested includes. Store includes Shelf, and Shelf includes Badge twice.
// The first Badge gets label from "$first", which is "ONE" in Shelf; the second overrides shown
// alone. A "$shown" used as the whole value of "active" must arrive as a boolean, not as text.
TEST_F(TemplateFilesTest, AnIncludeTakesItsTemplatesDefaultsOrTheOverridesOfItsOwnInstance) {
    Load({{"Badge", R"({"name": "Badge", "values": {"label": "NEW", "shown": true},
                        "active": "$shown", "children": [{"name": "Label", "text": {"text": "$label"}}]})"},
          // values pass down to an include inside, and a template's root may itself include another
          {"Shelf", R"({"name": "Shelf", "values": {"first": "ONE"},
                        "children": [{"include": "Badge", "overrides": {"label": "$first"}},
                                     {"include": "Badge", "name": "Hidden", "overrides": {"shown": false}}]})"},
          {"Store", R"({"include": "Shelf", "children": [{"name": "Till"}]})"}});
    std::string error;
    auto badge = templates::BuildTemplate("Badge", error);
    ASSERT_TRUE(badge) << error;
    EXPECT_EQ(TextOf(*badge, "Label"), "NEW");
    EXPECT_TRUE(badge->activeSelf());

    auto store = templates::Build(json::parse(R"({"include": "Store", "overrides": {}})"), error);
    ASSERT_TRUE(store) << error;
    // Neither the element nor Store.json gives a name, so the object is called after the template
    // the element includes, not after Shelf further in.
    EXPECT_EQ(store->name(), "Store");
    ASSERT_EQ(store->childCount(), 3u) << "the included template's children first, then the element's own";
    EXPECT_EQ(store->GetChild(0)->name(), "Badge");
    EXPECT_EQ(TextOf(*store, "Badge/Label"), "ONE");
    EXPECT_TRUE(store->GetChild(0)->activeSelf());
    EXPECT_EQ(store->GetChild(1)->name(), "Hidden");
    // Overrides belong to one instance: the first Badge was given "ONE", yet this one still has
    // the default "NEW".
    EXPECT_EQ(TextOf(*store, "Hidden/Label"), "NEW");
    EXPECT_FALSE(store->GetChild(1)->activeSelf());
    EXPECT_EQ(store->GetChild(2)->name(), "Till");
}

// Checks that a fault is placed where it is written. Wrong overrides stand in the description
// passed to Build, so their messages have no file in front. The misspelt "$lable" stands in
// Typo.json and is reported there, even though the build began in Shop.
TEST_F(TemplateFilesTest, IncludesAndOverridesThatCannotHoldAreErrorsWhereTheyAreWritten) {
    Load({{"Badge", R"({"name": "Badge", "values": {"label": "NEW"}, "text": {"text": "$label"}})"},
          {"Loop", R"({"name": "Loop", "children": [{"include": "Knot"}]})"},
          {"Knot", R"({"name": "Knot", "children": [{"include": "Loop"}]})"},
          {"Typo", R"({"name": "Typo", "values": {"label": "x"}, "text": {"text": "$lable"}})"}});
    struct Case {
        const char* description;
        const char* expected;
    } cases[] = {
        {R"({"name": "Shop", "children": [{"include": "Badgee"}]})",
         R"(Shop/Badgee: includes an unknown template "Badgee")"},
        {R"({"name": "Shop", "children": [{"include": "Badge", "overrides": {"title": "SALE"}}]})",
         R"(Shop/Badge: overrides "title", which template "Badge" has no value of)"},
        {R"({"name": "Shop", "children": [{"include": "Badge", "overrides": {"label": 3}}]})",
         R"(Shop/Badge: override "label" must be a text, as in template "Badge")"},
        {R"({"name": "Shop", "children": [{"include": "Badge", "overrides": ["label"]}]})",
         R"(Shop/Badge: "overrides" must be an object of named values)"},
        {R"({"name": "Shop", "children": [{"include": "Loop"}]})",
         R"(templates/Knot.json: Shop/Loop/Knot/Loop: includes "Loop" inside itself (Loop -> Knot -> Loop))"},
        {R"({"name": "Shop", "children": [{"include": "Typo"}]})",
         R"(templates/Typo.json: Shop/Typo: "$lable" is not a value of template "Typo")"},
        {R"({"name": "Shop", "text": {"text": "$label"}})",
         R"(Shop: "$label" is not a value of this description)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(templates::Build(json::parse(c.description), error)) << c.description;
        EXPECT_EQ(error, c.expected);
    }
    std::string error;
    // Started from the template itself, the loop closes at the same include: Loop takes in Knot,
    // and Knot asks for Loop again. So Knot.json is named once more, and just the path differs, as
    // there is no Shop above it.
    EXPECT_FALSE(templates::BuildTemplate("Loop", error));
    EXPECT_EQ(error,
              R"(templates/Knot.json: Loop/Knot/Loop: includes "Loop" inside itself (Loop -> Knot -> Loop))");
    // A text that only looks like a value in part is plain text.
    auto plain = templates::Build(json::parse(R"({"text": {"text": "$ 5 or $5"}})"), error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(TextOf(*plain, ""), "$ 5 or $5");
}

TEST_F(TemplateFilesTest, TheElementCheckReportsWhatTheArtLacksOfWhatTheCodeFinds) {
    RegisterPlain<struct Scoreboard>("Scoreboard");
    RegisterPlain<struct Gauge>("Gauge");
    RegisterPlain<struct Referee>("Referee");
    RegisterPlain<struct Linesman>("Linesman");
    // The notation, as the results below bear out: a part after a colon is the component the
    // object must have, a leading slash asks for a direct child, a double slash for any depth
    // below, a star for each child in turn, and a question mark allows the object to be absent.
    // Board has no "hint" and gets no complaint.
    templates::DeclareElements("Scoreboard", {"scoreText:text", "/Panel", "Panel/CloseBtn:button",
                                              "Rows/*//Name:text", "hint?:text", "dup"});
    // In a scene the path starts from the scene's roots: Canvas is not below Ref, which carries
    // the Referee, but stands beside it.
    templates::DeclareElements("Referee", {"Canvas//Gauge:Gauge"}, templates::InScene());
    // This declaration is tied to a template by name. Card carries no Referee component, yet its
    // Whistle is checked; the Referees in the two scenes are not asked for one.
    templates::DeclareElements("Referee", {"Whistle:button"}, templates::InTemplate("Card"));
    // Two declarations that cannot be checked against any object: Linesman is registered but
    // nothing carries it, and Ghost is not registered at all. Each gets a line of its own in the
    // report.
    templates::DeclareElements("Linesman", {"Flag"});
    templates::DeclareElements("Ghost", {"Sheet"});
    Load(
        {{"Board", R"({"name": "Board", "components": [{"type": "Scoreboard"}], "children": [
              {"name": "scoreText", "text": {}}, {"name": "dup"},
              {"name": "Panel", "children": [{"name": "CloseBtn", "button": {}}]},
              {"name": "Rows", "children": [{"name": "R0", "children": [{"name": "Name", "text": {}}]}]}]})"},
         {"BadBoard", R"({"name": "BadBoard", "components": [{"type": "Scoreboard"}], "children": [
              {"name": "scoreText", "image": {}}, {"name": "dup"}, {"name": "hint"},
              {"name": "Box", "children": [{"name": "dup"},
                  {"name": "Panel", "children": [{"name": "CloseBtn"}]}]},
              {"name": "Rows", "children": [{"name": "R0", "children": [{"name": "Name", "text": {}}]},
                                            {"name": "R1"}]}]})"},
         {"Card", R"({"name": "Card", "children": [{"name": "Whistle"}]})"}},
        {{"Field",
          R"({"roots": [{"name": "Canvas", "children": [{"name": "Gauge", "components": [{"type": "Gauge"}]}]},
                                  {"name": "Ref", "components": [{"type": "Referee"}]}]})"},
         {"Yard", R"({"roots": [{"name": "Canvas", "children": [{"name": "Gauge"}]},
                                 {"name": "Ref", "components": [{"type": "Referee"}]}]})"}});
    std::string report;
    EXPECT_FALSE(templates::CheckDeclaredElements(report));
    // BadBoard breaks each of Scoreboard's six declarations once. Its Panel sits inside Box, so
    // "/Panel" fails, while "Panel/CloseBtn:button" still finds that Panel and fails on the
    // missing button. R0 has its Name, so the star reports R1 alone.
    const char* const kBad = "templates/BadBoard.json: BadBoard: \"Scoreboard\" finds ";
    // The report is compared whole, so Board and Field must add no line. The lines are expected in
    // byte order and not in order of declaration, with capitals before small letters: "Rows" comes
    // ahead of "dup", and scenes ahead of templates.
    EXPECT_EQ(
        report,
        std::string() +
            "\"Ghost\" declares elements but is not a registered component type\n"
            "\"Linesman\" declares elements but no template or scene carries it\n" +
            "scenes/Yard.json: Ref: \"Referee\" finds \"Canvas//Gauge:Gauge\": \"Gauge\" has no Gauge\n" +
            kBad + "\"/Panel\": no \"Panel\" among the children of it\n" + kBad +
            "\"Panel/CloseBtn:button\": \"CloseBtn\" has no button\n" + kBad +
            "\"Rows/*//Name:text\": no \"Name\" below \"R1\"\n" + kBad +
            "\"dup\": 2 objects named \"dup\" below it (the code takes the first)\n" + kBad +
            "\"hint?:text\": \"hint\" has no text\n" + kBad +
            "\"scoreText:text\": \"scoreText\" has no text\n" +
            "templates/Card.json: Card: \"Referee\" finds \"Whistle:button\": \"Whistle\" has no button\n");
}
