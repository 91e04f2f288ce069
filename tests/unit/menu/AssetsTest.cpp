// Every template and scene file of the assets builds, and the menu's elements that code finds by name are
// there, once, with the parts the code uses.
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

using Check = std::function<bool(const GameObject&)>;
template <class T>
bool Has(const GameObject& o) {
    return o.GetComponent<T>() != nullptr;
}
bool HasButton(const GameObject& o) {
    return Has<Button>(o);
}
bool HasText(const GameObject& o) {
    return Has<Text>(o);
}
bool HasImage(const GameObject& o) {
    return Has<Image>(o);
}
bool HasInput(const GameObject& o) {
    return Has<InputField>(o);
}
bool Any(const GameObject&) {
    return true;
}
// A badge: its first child is the count label.
bool IsBadge(const GameObject& o) {
    return o.childCount() > 0 && Has<Text>(*o.GetChild(0));
}

struct Required {
    const char* name;
    Check check;
};

void ExpectUnique(const std::string& templateName, const std::vector<Required>& required) {
    const nlohmann::json* t = App::Get().resources().GetTemplate(templateName);
    ASSERT_NE(t, nullptr) << "template " << templateName;
    std::string error;
    auto tree = templates::Build(*t, error);
    ASSERT_TRUE(tree) << templateName << ": " << error;
    std::map<std::string, int> counts;
    CountNames(*tree, counts);
    for (const Required& r : required) {
        EXPECT_EQ(counts[r.name], 1) << templateName << " must hold exactly one \"" << r.name << "\"";
        GameObject* o = tree->FindDeep(r.name);
        if (o) {
            EXPECT_TRUE(r.check(*o)) << templateName << ": \"" << r.name << "\" lacks what the code uses";
        }
    }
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

TEST_F(MenuSceneTest, TheMenuTemplatesHoldEveryElementTheCodeFindsByName) {
    ExpectUnique("Main", {{"coinText", HasText},
                          {"ticketText", HasText},
                          {"waitingFriendObj", IsBadge},
                          {"waitingTeamObj", IsBadge},
                          {"SettingsBtn", HasButton},
                          {"PlayBtn", HasButton},
                          {"ShopBtn", HasButton},
                          {"TeamBtn", HasButton},
                          {"FriendsBtn", HasButton},
                          {"InventoryBtn", HasButton},
                          {"TournamentBtn", HasButton}});
    const std::vector<Required> notification = {
        {"Panel", Any}, {"NotificationClose", HasButton}, {"NotificationText", HasText}};
    ExpectUnique("Notification", notification);
    auto login = notification;
    login.push_back({"NotificaitonLoginSigninBtn", HasButton});
    login.push_back({"NotificaitonLoginSignupBtn", HasButton});
    ExpectUnique(Constants::NotificationLoginTemplate(), login);
    ExpectUnique("NotificationDC", {{"Panel", Any}, {"NotificationDCClose", HasButton}});
    ExpectUnique("ComingSoon", {{"titleText", HasText}, {"BackBtn", HasButton}});
    std::vector<Required> settings = {
        {"SettingsMenu", Any},        {"LanguageScreen", Any},
        {"ProfileScreen", Any},       {"PrivacyScreen", Any},
        {"PrivacyText", HasText},     {"controlImg", HasImage},
        {"soundImg", HasImage},       {"musicImg", HasImage},
        {"LanguageList", Any},        {"SignedOutPanel", Any},
        {"SignedInPanel", Any},       {"SigninForm", Any},
        {"SignupForm", Any},          {"LastMatches", Any},
        {"noMatchesText", HasText},   {"signinUsernameEmail", HasInput},
        {"signinPassword", HasInput}, {"signupNameSurname", HasInput},
        {"signupUsername", HasInput}, {"signupEmail", HasInput},
        {"signupPassword", HasInput},
    };
    for (const char* b :
         {"CloseBtn", "ControlsBtn", "SoundBtn", "MusicBtn", "LanguageBtn", "SpeakerBtn", "SupportBtn",
          "ProfileBtn", "PrivacyPolicyBtn", "ProfileSigninBtn", "ProfileSignupBtn", "ProfileSigninOkeyBtn",
          "ProfileSignupOkeyBtn", "ProfileSignoutBtn", "ProfileFacebookBtn"})
        settings.push_back({b, HasButton});
    for (const char* l : {"nameSurnameText", "usernameText", "emailText", "passwordText", "countryText",
                          "teamText", "leagueText", "winText", "loseText", "gameText", "winRateText"})
        settings.push_back({l, HasText});
    ExpectUnique("Settings", settings);

    // The pop-up's background comes first and its panel second; the panel starts at zero size.
    std::string error;
    auto tree = templates::Build(*app->resources().GetTemplate("Settings"), error);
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
