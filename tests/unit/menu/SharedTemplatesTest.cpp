// The result screens and the waiting room's slots are built from shared templates with per-instance
// overrides. They must come out exactly as the separate copies they replace (kept in fixtures/) did.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/SceneSetup.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/SearchingSpinner.h"
#include "support/HeadlessApp.h"

using namespace engine;
using nlohmann::json;

namespace {
// A missing sprite gets a visible mark, so an object without a picture differs in the dump from
// one with a named sprite.
std::string SpriteName(const Sprite* s) {
    return s ? s->name : "-";
}

// One line per object, depth first: its path, active flag, transform and rect, then every component in
// order with the values a template can set.
void Dump(const GameObject& o, const std::string& path, std::vector<std::string>& out) {
    std::ostringstream line;
    // Nine significant digits are enough to tell any two different float values apart, so a tiny
    // change in a template is not hidden by rounding.
    line.precision(9);
    auto vec = [&](Vec2 v) { line << '(' << v.x << ' ' << v.y << ')'; };
    auto colour = [&](Color c) { line << '#' << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a; };
    line << path << (o.activeSelf() ? " on" : " off") << " pos";
    vec(o.localPosition);
    line << " rot " << o.localRotation << " scale";
    vec(o.localScale);
    line << " rect";
    for (Vec2 v :
         {o.rect.anchorMin, o.rect.anchorMax, o.rect.pivot, o.rect.anchoredPosition, o.rect.sizeDelta})
        vec(v);
    // Components are written in their stored order, so a changed order counts as a difference even
    // when the values agree.
    for (const auto& c : o.components()) {
        if (auto* i = dynamic_cast<const Image*>(c.get())) {
            line << " | image " << SpriteName(i->sprite) << ' ';
            colour(i->color);
            line << " type " << static_cast<int>(i->type) << " fill " << i->fillAmount << " raycast "
                 << i->raycastTarget << " aspect " << i->preserveAspect;
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            line << " | text \"" << t->text << "\" " << t->fontSize << ' ';
            colour(t->color);
            line << " bold " << t->bold << " align " << static_cast<int>(t->align) << ' '
                 << static_cast<int>(t->valign) << " wrap " << t->wrap << " shadow " << t->shadow
                 << " raycast " << t->raycastTarget;
        } else if (auto* b = dynamic_cast<const Button*>(c.get())) {
            line << " | button " << b->interactable;
        } else if (auto* s = dynamic_cast<const SearchingSpinner*>(c.get())) {
            line << " | spinner " << SpriteName(s->onlyOver) << ' ' << s->degreesPerSecond;
        } else {
            // Other component types leave just their type name. Their presence and position are
            // compared, but a difference in their fields would go unnoticed.
            line << " | " << typeid(*c).name();
        }
    }
    out.push_back(line.str());
    // The path grows by the child's name at each level, which makes a failing line show where in
    // the tree it belongs.
    for (const auto& child : o.children()) Dump(*child, path + "/" + child->name(), out);
}

std::vector<std::string> Dump(const GameObject& o) {
    std::vector<std::string> out;
    Dump(o, o.name(), out);
    return out;
}

json ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DISCSOCCER_SOURCE_DIR) + "/tests/unit/menu/fixtures/" + name + ".json");
    return json::parse(in);
}

// Compares up to the shorter length and stops at the first difference, because one missing object
// shifts all later lines and would flood the output. The sizes are compared last, which catches
// objects that exist at the end of one tree alone.
void ExpectSameTrees(const std::vector<std::string>& before, const std::vector<std::string>& now) {
    for (size_t i = 0; i < std::min(before.size(), now.size()); ++i)
        ASSERT_EQ(before[i], now[i]) << "object " << i << " differs";
    EXPECT_EQ(before.size(), now.size()) << "objects";
}

class SharedTemplatesTest : public ::testing::Test {
  protected:
    // The component types are registered after the app exists and before any test builds a
    // template, since the descriptions refer to components that building has to create.
    void SetUp() override {
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app::RegisterGameComponents();
    }
    std::unique_ptr<App> app;
};
}  // namespace

TEST_F(SharedTemplatesTest, EachResultScreenOfTheMatchSceneIsBuiltAsItsOwnCopyWas) {
    const json& canvasDescription = (*app->resources().GetScene("Online"))["roots"][1];
    // The canvas is picked by its index among the scene's roots. The name check stops the test if
    // the roots are reordered, before another tree is compared.
    ASSERT_EQ(canvasDescription["name"], "Canvas");
    std::string error;
    // The whole canvas is built once and must outlive the loop, because each screen below is a
    // plain pointer into it.
    auto canvas = templates::Build(canvasDescription, error);
    ASSERT_TRUE(canvas) << error;
    for (const char* screen : {"WinScreen", "LoseScreen", "DrawScreen"}) {
        SCOPED_TRACE(screen);
        GameObject* now = canvas->Find(std::string("Screens/") + screen);
        ASSERT_NE(now, nullptr);
        // The fixture is built by the same function as the scene, so both sides get the same
        // defaults and any difference comes from the descriptions.
        auto before = templates::Build(ReadFixture(screen), error);
        ASSERT_TRUE(before) << error;
        ExpectSameTrees(Dump(*before), Dump(*now));
    }
}

TEST_F(SharedTemplatesTest, TheWaitingRoomWithItsSlotsIncludedIsBuiltAsItsCopiesWere) {
    std::string error;
    auto now = templates::BuildTemplate("PrePlay", error);
    ASSERT_TRUE(now) << error;
    auto before = templates::Build(ReadFixture("PrePlay"), error);
    ASSERT_TRUE(before) << error;
    std::vector<std::string> dumped = Dump(*now);
    ExpectSameTrees(Dump(*before), dumped);
    // Guards against a match between two trees that both lost their contents, for instance if the
    // slots were missing on either side.
    EXPECT_GT(dumped.size(), 40u) << "the whole pop-up, slots included";
}
