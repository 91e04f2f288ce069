// Every template and scene file of the assets builds, holds the elements that the code of its components
// finds by name, and has the shape that code walks by position.
#include <functional>
#include <map>

#include "MenuSceneFixture.h"
#include "engine/Camera.h"
#include "menu/Flash.h"
#include "menu/LightGroup.h"

using namespace engine;

namespace {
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
    ASSERT_FALSE(res.TemplateNames().empty());
    for (const std::string& name : res.TemplateNames()) {
        std::string error;
        EXPECT_TRUE(templates::Validate(*res.GetTemplate(name), error))
            << "templates/" << name << ": " << error;
    }
    for (const std::string& name : res.SceneNames()) {
        const nlohmann::json& scene = *res.GetScene(name);
        ASSERT_TRUE(scene.contains("roots") && scene["roots"].is_array()) << "scenes/" << name;
        for (const auto& root : scene["roots"]) {
            std::string error;
            EXPECT_TRUE(templates::Validate(root, error)) << "scenes/" << name << ": " << error;
        }
    }
}

TEST_F(MenuSceneTest, TheMenuSceneHoldsTheShellTheMusicTheLightsAndTheMainScreen) {
    const std::vector<std::string> table = {"Main", "Play", "Settings",  "Team",    "Friends",
                                            "",     "Shop", "Inventory", "Leagues", "Daily"};
    EXPECT_EQ(Menu::Instance->screens, table);
    EXPECT_EQ(Menu::Instance->canvas->name(), "Canvas");
    EXPECT_NE(Menu::Instance->notificationClip, nullptr);
    for (const std::string& t : {Menu::Instance->notificationTemplate, Menu::Instance->notificationDCTemplate,
                                 Menu::Instance->userManagerTemplate, Menu::Instance->placeholderTemplate,
                                 Constants::NotificationLoginTemplate()})
        EXPECT_NE(app->resources().GetTemplate(t), nullptr) << t;
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject().name(), "Main Camera");
    EXPECT_NE(MusicPlayer(), nullptr);
    std::map<std::string, int> counts;
    CountNames(canvas(), counts);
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
    for (auto& slot : strip->children()) {
        EXPECT_TRUE(Has<Image>(*slot)) << slot->name();
        ASSERT_GE(slot->childCount(), 1u);
        EXPECT_TRUE(Has<Text>(*slot->GetChild(0))) << slot->name();
    }
    GameObject* languages = tree->FindDeep("LanguageList");
    ASSERT_GE(languages->childCount(), 2u);
    for (auto& option : languages->children()) {
        EXPECT_TRUE(Has<Button>(*option)) << option->name();
        EXPECT_GE(option->childCount(), 1u) << option->name() << " needs its mark first";
    }
}
