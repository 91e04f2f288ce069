/*
 * Sends JSON commands to the control interface and checks both the answers and their effect on the
 * scene. Submit queues a line whose answer reaches the callback once a frame or RunQueued gets to
 * it, while Run executes one command at once and returns its answer. The queue keeps its order,
 * and a "wait" holds back what follows until enough game time has passed. A refused command gets
 * an error answer and does not stop the ones behind it.
 */
#include "BotPlayer.h"
#include "ControlInterface.h"
#include "EngineFixture.h"
#include "GameSetup.h"
#include "engine/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;
using Json = app::ControlInterface::Json;

namespace {
// Builds a 200 by 100 button that counts its clicks. The listener keeps the pointer, so the
// counter must outlive every click on the button.
GameObject& MakeButton(GameObject& parent, const char* name, Vec2 pos, int* clicks) {
    GameObject& b = parent.CreateChild(name);
    b.rect.anchoredPosition = pos;
    b.rect.sizeDelta = {200, 100};
    b.AddComponent<Image>();
    b.AddComponent<Button>().AddListener([clicks] { ++*clicks; });
    return b;
}
}  // namespace

TEST_F(EngineTest, ControlInterfaceAnswersAScriptedSession) {
    std::vector<std::string> answers;
    app::ControlInterface ci(*app, [&](const std::string& line) { answers.push_back(line); });
    int plays = 0, covered = 0;
    GameObject& main = canvas().CreateChild("Main");
    MakeButton(main, "PlayBtn", {0, 0}, &plays);
    MakeButton(main, "ShopBtn", {500, 0}, &covered);
    GameObject& cover = canvas().CreateChild("Notification");  // drawn over ShopBtn
    cover.rect.anchoredPosition = {500, 0};
    // Larger than the 200 by 100 ShopBtn and at the same position, so a click aimed at that button
    // meets this image first.
    cover.rect.sizeDelta = {400, 300};
    cover.AddComponent<Image>();
    GameObject& field = main.CreateChild("signinUsernameEmail");
    field.rect.anchoredPosition = {0, -400};
    // The child is made before the InputField is added, since adding a component to an active
    // object runs its Awake at once.
    field.CreateChild("Text").AddComponent<Text>();
    field.AddComponent<Image>();
    field.AddComponent<InputField>();
    main.CreateChild("coinText").AddComponent<Text>().text = "1500";

    // Answers are matched to steps by index and only by a piece of their text. The paths cover a
    // name at any depth ("//PlayBtn"), a full path, and a mix of both
    // ("Canvas//signinUsernameEmail").
    struct Step {
        const char* command;
        const char* expect;  // a piece of the answer line
    } steps[] = {
        {R"({"cmd":"scene"})", R"("scene":"Test")"},
        {R"({"cmd":"click","path":"//PlayBtn"})", R"({"ok":true})"},
        {R"({"cmd":"click","path":"Canvas/Main/ShopBtn"})", R"(is covered by \"Canvas/Notification\")"},
        {R"({"cmd":"click","path":"//Nothing"})", R"(no element at \"//Nothing\")"},
        {R"({"cmd":"type","path":"Canvas//signinUsernameEmail","text":"Şule"})", R"("text":"Şule")"},
        {R"({"cmd":"get","path":"//coinText"})", R"("text":"1500")"},
        {R"({"cmd":"wait","seconds":0.5})", R"("ok":true)"},
        {R"({"cmd":"key","key":"space"})", R"({"ok":true})"},
        {R"({"cmd":"key","key":"f13"})", R"(unknown key)"},
        {R"({"cmd":"joystick","x":2,"y":0})", R"(no joystick)"},
        {R"({"cmd":"fly"})", R"(unknown command \"fly\")"},
        {R"(not json)", R"("ok":false,"error":"not a JSON object")"},
        {R"({"cmd":"wait","seconds":"soon"})", R"("ok":false)"},
    };
    for (auto& s : steps) ci.Submit(s.command);
    double start = app->time();
    // At most 100 frames of 0.02, or 2 seconds of game time: plenty for the half-second wait, and
    // a lost answer ends in a failed check instead of an endless loop.
    for (int i = 0; i < 100 && answers.size() < std::size(steps); ++i) app->Frame(0.02f);
    ASSERT_EQ(answers.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_NE(answers[i].find(steps[i].expect), std::string::npos)
            << steps[i].command << " -> " << answers[i];
    EXPECT_EQ(plays, 1);
    // The covered button must not only be reported but also never receive the click.
    EXPECT_EQ(covered, 0);
    // Only the valid wait takes time; the one with "soon" is answered with an error.
    EXPECT_GE(app->time() - start, 0.5);
}

TEST_F(EngineTest, ControlInterfaceClicksOnlyInteractableButtonsAndDrivesTheJoystick) {
    // No callback is needed here, because Run hands back its answer directly.
    app::ControlInterface ci(*app, nullptr);
    int clicks = 0;
    GameObject& b = MakeButton(canvas(), "FindMatchFindBtn", {0, 0}, &clicks);
    b.GetComponent<Button>()->interactable = false;
    Json a = ci.Run(Json{{"cmd", "click"}, {"path", "//FindMatchFindBtn"}});
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_EQ(clicks, 0);

    GameObject& js = canvas().CreateChild("Joystick");
    js.AddComponent<Image>();
    js.CreateChild("Knob");
    js.AddComponent<Joystick>();
    // The vector (3, 4) has length 5, so dividing by 5 keeps its direction and gives (0.6, 0.8).
    a = ci.Run(Json{{"cmd", "joystick"}, {"x", 3.0}, {"y", 4.0}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_NEAR(a["direction"][0].get<float>(), 0.6f, 1e-5f);  // clamped to length 1
    EXPECT_NEAR(a["direction"][1].get<float>(), 0.8f, 1e-5f);
}

// Lock-step driving: commands run between frames without advancing the game, and a "wait" holds the
// rest of the queue until frames have run its game time.
TEST_F(EngineTest, ControlInterfaceRunsCommandsBetweenFramesUpToAWait) {
    std::vector<std::string> answers;
    app::ControlInterface ci(*app, [&](const std::string& line) { answers.push_back(line); });
    canvas().CreateChild("coinText").AddComponent<Text>().text = "7";
    for (const char* c :
         {R"({"cmd":"scene"})", R"({"cmd":"wait","seconds":0.1})", R"({"cmd":"get","path":"//coinText"})"})
        ci.Submit(c);
    uint64_t frames = app->frameCount();
    // Runs "scene", then stops at the wait, which is not answered yet. That leaves one answer and
    // an unchanged frame count.
    ci.RunQueued();
    EXPECT_EQ(app->frameCount(), frames);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(ci.waiting());
    ci.RunQueued();  // nothing runs while the wait is pending
    EXPECT_EQ(answers.size(), 1u);

    int ran = 0;
    while (ci.waiting() && ran < 50) app->Frame(0.02f), ++ran;
    // 0.1 seconds at 0.02 a frame is five frames. The command behind the wait is answered in that
    // fifth frame, as the loop ends there with three answers.
    EXPECT_EQ(ran, 5);
    ASSERT_EQ(answers.size(), 3u);  // the wait's answer, then the command queued behind it
    EXPECT_NE(answers[2].find(R"("text":"7")"), std::string::npos) << answers[2];
    EXPECT_TRUE(ci.idle());
}

// The game's "bot" command: one bot per client, under the name it is given.
TEST_F(EngineTest, TheBotCommandStartsOneBotAndRefusesABadNameOrASecondBot) {
    app::ControlInterface ci(*app, nullptr);
    app::AddGameCommands(ci);
    // The order matters: the two refused names must leave no bot behind, or the third command
    // would fail, and the fourth needs the bot that the third one started.
    struct Case {
        Json command;
        const char* expect;  // a piece of the answer
    } cases[] = {
        {Json{{"cmd", "bot"}, {"name", 7}}, R"("name\" must be a non-empty text)"},
        {Json{{"cmd", "bot"}, {"name", ""}}, R"("name\" must be a non-empty text)"},
        {Json{{"cmd", "bot"}, {"name", "Pencere"}}, R"({"ok":true})"},
        {Json{{"cmd", "bot"}, {"name", "Ikinci"}}, "already plays"},
    };
    for (auto& c : cases) {
        std::string answer = ci.Run(c.command).dump();
        EXPECT_NE(answer.find(c.expect), std::string::npos) << c.command.dump() << " -> " << answer;
    }
    // The bot's object is looked up among the persistent objects, not in the active scene.
    GameObject* holder = app->scenes().persistent().FindActive("BotPlayer");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->GetComponent<app::BotPlayer>(), nullptr);
    // The refused second command must not have renamed the running bot.
    EXPECT_EQ(holder->GetComponent<app::BotPlayer>()->username, "Pencere");
}
