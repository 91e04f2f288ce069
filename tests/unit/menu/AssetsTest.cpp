// Every template and scene file of the assets builds, holds the elements that the code of its components
// finds by name, and has the shape that code walks by position.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "MenuSceneFixture.h"
#include "engine/Camera.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "menu/Flash.h"
#include "menu/LightGroup.h"

using namespace engine;

namespace {
// Counts the descendants of `o` and leaves out `o` itself. The totals add up over the whole tree,
// so two elements named "Flash" under different parents give 2.
void CountNames(const GameObject& o, std::map<std::string, int>& counts) {
    for (auto& c : o.children()) {
        ++counts[c->name()];
        CountNames(*c, counts);
    }
}

template <class T>
bool Has(const GameObject& o) {
    return o.GetComponent<T>() != nullptr;
}
}  // namespace

TEST_F(MenuSceneTest, EveryTemplateAndSceneOfTheAssetsBuilds) {
    auto& res = app->resources();
    // With no templates loaded the loop below would run zero times and the test would pass having
    // checked nothing.
    ASSERT_FALSE(res.TemplateNames().empty());
    for (const std::string& name : res.TemplateNames()) {
        std::string error;
        // A failure here does not end the test, so one run reports each broken template.
        EXPECT_TRUE(templates::Validate(*res.GetTemplate(name), error))
            << "templates/" << name << ": " << error;
    }
    for (const std::string& name : res.SceneNames()) {
        const nlohmann::json& scene = *res.GetScene(name);
        // This one has to stop the test: the loop below indexes "roots", and reading a missing key
        // from a const json object is undefined.
        ASSERT_TRUE(scene.contains("roots") && scene["roots"].is_array()) << "scenes/" << name;
        for (const auto& root : scene["roots"]) {
            std::string error;
            EXPECT_TRUE(templates::Validate(root, error)) << "scenes/" << name << ": " << error;
        }
    }
}

// A game drawn 800 pixels wide (an 800x450 window, or a portrait window that wide) scales the interface to
// 800/1920: no text is set smaller than 26 units, nearly 11 pixels there.
TEST_F(MenuSceneTest, EveryTextOfTheArtIsSetLargeEnoughToReadAtEightHundredPixels) {
    constexpr int kSmallest = 26;
    auto& res = app->resources();
    // A std::function because the lambda calls itself by name, which a plain auto variable does
    // not allow. `where` grows by one name per level, so a failure prints the path down to the
    // text.
    std::function<void(const GameObject&, const std::string&)> check = [&](const GameObject& o,
                                                                           const std::string& where) {
        if (const auto* text = o.GetComponent<Text>()) {
            EXPECT_GE(text->fontSize, kSmallest)
                << where << "/" << o.name() << ": " << text->fontSize * 800 / 1920.0 << " pixels at 800x450";
        }
        for (const auto& c : o.children()) check(*c, where + "/" + o.name());
    };
    for (const std::string& name : res.TemplateNames()) {
        std::string error;
        auto built = templates::BuildTemplate(name, error);
        ASSERT_TRUE(built) << error;
        check(*built, "templates");
    }
    for (const std::string& name : res.SceneNames())
        for (const auto& root : (*res.GetScene(name))["roots"]) {
            std::string error;
            auto built = templates::Build(root, error);
            ASSERT_TRUE(built) << error;
            check(*built, "scenes/" + name);
        }
}

TEST_F(MenuSceneTest, TheMenuSceneHoldsTheShellTheMusicTheLightsAndTheMainScreen) {
    // The position in this list is the screen's number, so the order counts as much as the names:
    // "Leagues" stands at index 8. The empty name at index 5 holds a place, and removing it would
    // shift the four screens after it.
    const std::vector<std::string> table = {"Main", "Play", "Settings",  "Team",    "Friends",
                                            "",     "Shop", "Inventory", "Leagues", "Daily"};
    EXPECT_EQ(Menu::Instance->screens, table);
    EXPECT_EQ(Menu::Instance->canvas->name(), "Canvas");
    EXPECT_NE(Menu::Instance->notificationClip, nullptr);
    for (const std::string& t : {Menu::Instance->notificationTemplate, Menu::Instance->notificationDCTemplate,
                                 Menu::Instance->userManagerTemplate, Constants::NotificationLoginTemplate()})
        EXPECT_NE(app->resources().GetTemplate(t), nullptr) << t;
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject().name(), "Main Camera");
    EXPECT_NE(MusicPlayer(), nullptr);
    std::map<std::string, int> counts;
    CountNames(canvas(), counts);
    // Indexing the map gives 0 for a name that was not met, so a missing element fails here just
    // as a doubled one does with 2. The lookups by name below each return a single object, which
    // is unambiguous only when the count is 1.
    for (const char* unique : {"Main", "GeneralSound", "Flash", "LightGroup"})
        EXPECT_EQ(counts[unique], 1) << unique;
    GameObject* flash = canvas().FindDeep("Flash");
    EXPECT_NE(flash->GetComponent<Flash>(), nullptr);
    EXPECT_GE(flash->childCount(), 2u) << "each new light must differ from the last";
    GameObject* lights = canvas().FindDeep("LightGroup");
    EXPECT_NE(lights->GetComponent<LightGroup>(), nullptr);
    EXPECT_GE(lights->childCount(), 2u);
}

TEST_F(MenuSceneTest, EveryTemplateAndSceneHoldsTheElementsItsComponentsFindByName) {
    std::string report;
    EXPECT_TRUE(templates::CheckDeclaredElements(report)) << report;
}

// The check by name does not notice a changed order of children. An image put in front of a
// badge's label, for example, would leave each name in place and still make GetChild(0) the wrong
// element.
TEST_F(MenuSceneTest, TheElementsCodeWalksByPositionAreInTheirPlaces) {
    // A badge's first child is its count label.
    std::string error;
    auto main = templates::BuildTemplate("Main", error);
    ASSERT_TRUE(main) << error;
    for (const char* badge : {"waitingFriendObj", "waitingTeamObj"}) {
        GameObject* b = main->FindDeep(badge);
        ASSERT_NE(b, nullptr) << badge;
        ASSERT_GE(b->childCount(), 1u) << badge;
        EXPECT_TRUE(Has<Text>(*b->GetChild(0))) << badge;
    }

    // The pop-up's background comes first and its panel second; the panel starts at zero size.
    auto tree = templates::BuildTemplate("Settings", error);
    ASSERT_TRUE(tree) << error;
    ASSERT_GE(tree->childCount(), 2u);
    EXPECT_EQ(tree->GetChild(0)->name(), "Background");
    EXPECT_TRUE(Has<Image>(*tree->GetChild(0)));
    EXPECT_EQ(tree->GetChild(1)->name(), "Panel");
    EXPECT_EQ(tree->GetChild(1)->localScale, Vec2(0.0f, 0.0f));
    GameObject* strip = tree->FindDeep("LastMatches");
    ASSERT_GE(strip->childCount(), 5u) << "the strip holds as many results as the server keeps";
    // Slots beyond the fifth are held to the same shape: an image whose first child is its text.
    for (auto& slot : strip->children()) {
        EXPECT_TRUE(Has<Image>(*slot)) << slot->name();
        ASSERT_GE(slot->childCount(), 1u);
        EXPECT_TRUE(Has<Text>(*slot->GetChild(0))) << slot->name();
    }
    GameObject* languages = tree->FindDeep("LanguageList");
    ASSERT_GE(languages->childCount(), 2u);
    for (auto& option : languages->children()) {
        EXPECT_TRUE(Has<Button>(*option)) << option->name();
        // Only the presence of a first child is checked, not what it is.
        EXPECT_GE(option->childCount(), 1u) << option->name() << " needs its mark first";
    }
}

namespace {
// The element named `name` in a description tree.
nlohmann::json* Find(nlohmann::json& d, const std::string& name) {
    // The element itself is tried before its descendants and children in file order, so the first
    // of several equal names wins. The result points into `d`, so a change made through it lands
    // in the document that is written back.
    if (d.is_object() && d.value("name", "") == name) return &d;
    // A scene file keeps its top elements under "roots" and an element keeps its own under
    // "children", so one search serves both kinds of file. The contains test also keeps the lookup
    // from adding an empty entry to `d`.
    for (const char* list : {"children", "roots"})
        if (d.is_object() && d.contains(list))
            for (auto& c : d[list])
                if (auto* found = Find(c, name)) return found;
    return nullptr;
}
// Throws where Find returns null, so a case whose element is gone from the art fails with that
// name. TearDown still runs afterwards.
nlohmann::json& Named(nlohmann::json& d, const std::string& name) {
    if (auto* found = Find(d, name)) return *found;
    throw std::runtime_error("no element \"" + name + "\"");
}

void RenameKey(nlohmann::json& block, const char* from, const char* to) {
    // Without this, indexing the missing key would add it as null and the rename would test
    // something else. A failure returns from this function only; the caller goes on with the block
    // unchanged.
    ASSERT_TRUE(block.contains(from)) << block.dump();
    block[to] = block[from];
    block.erase(from);
}

// The game's assets in a folder of their own (the art linked, templates and scenes copied), one file of
// them changed, registered as the program does at its start.
class ChangedArtTest : public ::testing::Test {
  protected:
    void TearDown() override { RemoveFolder(); }
    // Removing the tree deletes the links to sprites and sounds, not the folders they point to.
    // Errors go to `ec` instead of being thrown, and the cleared path makes a second call do
    // nothing.
    void RemoveFolder() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        dir_.clear();
    }
    // The error that registering the scenes gives once `change` is made to `file` ("templates/Main.json").
    std::string RegisterWith(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
        namespace fs = std::filesystem;
        // One test calls this several times; each call starts from a fresh copy, so an earlier
        // misspelling cannot show up in a later case.
        RemoveFolder();
        const fs::path assets = DISCSOCCER_SOURCE_DIR "/assets";
        std::string pattern = (fs::temp_directory_path() / "discsoccer-art-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer. `dir_` is set only after success, which leaves nothing to remove on failure.
        if (!mkdtemp(pattern.data())) return "no temporary folder";
        dir_ = pattern;
        for (const char* linked : {"sprites", "sounds"})
            fs::create_directory_symlink(assets / linked, dir_ / linked);
        // These are real copies because one of them gets overwritten; through a link the change
        // would reach the source tree. This form of copy takes the files directly in each folder,
        // not subfolders.
        for (const char* copied : {"templates", "scenes"}) fs::copy(assets / copied, dir_ / copied);
        nlohmann::json d = nlohmann::json::parse(std::ifstream(dir_ / file));
        change(d);
        // The unnamed stream is closed at the end of this statement, so the whole file is on disk
        // before the app loads it.
        std::ofstream(dir_ / file) << d.dump();

        AppOptions o;
        o.headless = true;
        o.fixedDt = 0.02;
        o.paceToRealClock = false;
        o.assetsDir = dir_.string();
        App app(o);
        std::string error;
        // The prefix keeps a loading failure apart from the registration errors that the cases
        // expect.
        if (!app.resources().Load(error)) return "the assets do not load: " + error;
        // Comes before the scenes, since the expected errors include misspelt properties of the
        // components "Play" and "Game".
        app::RegisterGameComponents();
        return app::RegisterScenes(app, error) ? std::string() : error;
    }

    // Empty while no folder exists.
    std::filesystem::path dir_;
};
}  // namespace

TEST_F(ChangedArtTest, AMisspeltKeyInTheGamesArtStopsItsStartNamingTheFileAndTheElement) {
    using nlohmann::json;
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
    } cases[] = {
        {"templates/Main.json", [](json& d) { RenameKey(Named(d, "PlayBtn"), "image", "imgae"); },
         R"(template "Main" (templates/Main.json): Main/PlayBtn: unknown key "imgae" (did you mean "image"?))"},
        {"templates/Main.json", [](json& d) { RenameKey(Named(d, "PlayBtn")["rect"], "size", "sise"); },
         R"(template "Main" (templates/Main.json): Main/PlayBtn/rect: unknown key "sise" (did you mean "size"?))"},
        {"templates/Main.json", [](json& d) { RenameKey(Named(d, "coinText")["text"], "color", "colr"); },
         R"(template "Main" (templates/Main.json): Main/CoinCounter/coinText/text: unknown key "colr" (did you mean "color"?))"},
        // a game component's property read with a PropertyReader, and one its factory reads by hand
        {"templates/Play.json", [](json& d) { RenameKey(d["components"][0], "winSprite", "winSprte"); },
         R"(template "Play" (templates/Play.json): Play: component "Play": unknown key "winSprte" (did you mean "winSprite"?))"},
        {"scenes/Online.json",
         [](json& d) { RenameKey(Named(d, "MatchCamera")["components"][0], "disc", "dsic"); },
         R"(scene "Online" (scenes/Online.json): MatchCamera: component "Game": unknown key "dsic" (did you mean "disc"?))"},
    };
    // The file is still parsed and written back here, so an empty error shows that the errors
    // below come from the renamed key alone.
    EXPECT_EQ(RegisterWith("templates/Main.json", [](json&) {}), "") << "the art as it is";
    // The whole message is compared, path included: "colr" is reported under
    // Main/CoinCounter/coinText/text although the case looked up only coinText.
    for (const Case& c : cases) EXPECT_EQ(RegisterWith(c.file, c.change), c.expected);
}
