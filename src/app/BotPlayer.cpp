#include "BotPlayer.h"

#include <spdlog/spdlog.h>

#include <random>

#include "ControlInterface.h"
#include "Tactics.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Joystick.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/Game.h"
#include "match/KickoffArea.h"
#include "match/Player.h"

namespace app {

using engine::App;
using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kGoalX = 11.8f;      // the middle of the goal, world units
constexpr double kMenuStep = 0.6;    // seconds between menu actions, so screens can animate
constexpr double kResultStay = 3.0;  // seconds on the result screen before going home
constexpr double kRetreat = 0.3;     // seconds of backing off after a kick

std::string RandomPassword() {
    static const char kChars[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device rd;
    std::string p;
    for (int i = 0; i < 20; ++i) p += kChars[rd() % (sizeof kChars - 1)];
    return p;
}
}  // namespace

BotPlayer& BotPlayer::Start(App& app, const std::string& username, BotLevel level) {
    GameObject& holder = app.scenes().persistent().CreateRoot("BotPlayer");
    auto& bot = holder.AddComponent<BotPlayer>();
    bot.username = username;
    bot.level = level;
    return bot;
}

void BotPlayer::Start() {
    spdlog::info("bot \"{}\" started, playing {}", username, NameOf(level));
    DrawAim();
}

void BotPlayer::DrawAim() {
    float range = SkillOf(level).aimError;
    aimError_ = range > 0.0f ? App::Get().RandomRange(-range, range) : 0.0f;
}

bool BotPlayer::TryPress(const char* path) {
    GameObject* o = ControlInterface::Resolve(path);
    if (!o || !o->activeInHierarchy()) return false;
    std::string why = ControlInterface::Press(*o);
    if (!why.empty()) {
        spdlog::debug("bot: {}", why);
        return false;
    }
    nextAction_ = App::Get().time() + kMenuStep;
    return true;
}

void BotPlayer::Update() {
    const std::string& scene = App::Get().scenes().activeName();
    if (scene == "Menu")
        UpdateMenu();
    else if (scene == "Online")
        UpdateMatch();
}

void BotPlayer::UpdateMenu() {
    double now = App::Get().time();
    if (now < nextAction_ || !SocketManager::Instance) return;
    nextAction_ = now + kMenuStep;
    if (!UserManager::SignedIn()) {
        // The automatic sign-in with the stored remember token comes first; without one, a first run
        // signs the bot up with a fresh password and then in.
        if (StoredPrefs::GetInt("autoLogin") == 1 && now < 3.0) return;
        if (!SocketManager::Instance->socketIO || !SocketManager::Instance->socketIO->IsConnected()) return;
        if (password_.empty()) {
            password_ = RandomPassword();
            SocketManager::Instance->Signup("Disc Bot", username, username + "@bot.discsoccer.local",
                                            password_);
            signupAt_ = now;
            spdlog::info("bot: signing up as \"{}\"", username);
        } else if (signupAt_ >= 0 && now - signupAt_ > 1.0) {
            SocketManager::Instance->Signin(username, password_);
            signupAt_ = -1.0;
        }
        return;
    }
    password_.clear();
    // Notifications (refusals, confirmations) are closed first: they cover the buttons.
    if (TryPress("//NotificationClose")) return;
    if (TryPress("//TakeBtn")) return;  // the daily reward waits at sign-in: take it plainly
    if (TryPress("//FindMatchFindBtn")) return;
    if (ControlInterface::Resolve("//FindMatchCancelBtn")) return;  // searching: wait for the room
    if (TryPress("//FindMatchBtn")) return;
    TryPress("//PlayBtn");
}

void BotPlayer::LogResultScreen(const Game& game) {
    for (const char* screen : {"WinScreen", "LoseScreen", "DrawScreen"}) {
        GameObject* shown = ControlInterface::Resolve(std::string("//") + screen);
        if (!shown || !shown->activeInHierarchy()) continue;
        spdlog::info("bot: the match is over, {} : {} (red : blue), on the {}", game.redGoal, game.blueGoal,
                     screen);
        resultLogged_ = true;
        return;
    }
}

void BotPlayer::UpdateMatch() {
    Game* game = Game::Instance;
    if (!game) return;
    double now = App::Get().time();
    if (game->status == Game::Status::FINISH || game->status >= Game::Status::GOLDGOAL) {
        engine::Joystick* js = engine::Joystick::Find();
        if (js) js->SetOverride({0, 0});
        // A moment on the result screen, then home.
        if (leaveResultAt_ < 0.0) leaveResultAt_ = now + kResultStay;
        if (!resultLogged_) LogResultScreen(*game);
        // The advert after a match covers the screen: skipped as soon as it can be.
        if (now >= leaveResultAt_ && !TryPress("//AdSkipBtn")) TryPress("//WinLoseHomeBtn");
        return;
    }
    leaveResultAt_ = -1.0;
    resultLogged_ = false;
    Player* me = game->myPlayer.get();
    engine::Joystick* js = engine::Joystick::Find();
    GameObject* ballObject = game->ball ? &game->ball->gameObject() : nullptr;
    if (!me || !js || !ballObject || game->status != Game::Status::PLAYING) {
        if (js) js->SetOverride({0, 0});
        seen_.Clear();
        return;
    }
    const BotSkill& skill = SkillOf(level);
    Vec2 mine = me->gameObject().position();
    seen_.See(now, ballObject->position());
    Vec2 ball = seen_.SeenAgo(now, skill.reaction);
    float goalX = game->mySide == RED ? kGoalX : -kGoalX;
    if (game->KeptOutOf(*me)) {
        // The other side's kick-off: wait in front of the own goal, just clear of the centre circle.
        Vec2 spot{(goalX > 0 ? -1.0f : 1.0f) * (KickoffArea::kClearOfCircle + 0.6f), 0.0f};
        Vec2 to = spot - mine;
        js->SetOverride(to.Length() > 0.15f ? to / to.Length() * skill.stick : Vec2{});
        return;
    }
    if (now < retreatUntil_) {
        // Just kicked: back off along the kick's line, so a ball coming back off a wall runs after the
        // disc instead of being pinned against the wall by it.
        js->SetOverride(-retreatDirection_ * skill.stick);
        return;
    }
    TacticalMove move = ChooseMove(mine, ball, goalX, aimError_);
    js->SetOverride(move.steer * skill.stick);
    if (now >= nextLog_) {
        nextLog_ = now + 2.0;
        spdlog::debug("bot: at ({:.2f}, {:.2f}), ball seen at ({:.2f}, {:.2f}), kick {}, in reach {}", mine.x,
                      mine.y, ball.x, ball.y, move.shoot, static_cast<bool>(me->ball));
    }
    // A shot from too wide an angle or too far would only go wide: the bot dribbles on instead.
    bool hopeless =
        move.atGoal && (move.goalAngle > skill.widestShot || move.goalDistance > skill.longestShot);
    if (move.shoot && !hopeless && me->ball && now >= nextKick_) {
        nextKick_ = now + skill.kickCooldown;
        retreatUntil_ = now + kRetreat;
        retreatDirection_ = move.steer;
        if (passNext_)
            TryPress("//PassBtn");
        else
            TryPress("//ShootBtn");
        passNext_ = App::Get().RandomRange(0, skill.passOneIn) == 0;  // a pass now and then
        DrawAim();
    }
}

}  // namespace app
