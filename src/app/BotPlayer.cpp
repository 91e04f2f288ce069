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
#include "match/Player.h"

namespace app {

using engine::App;
using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kGoalX = 11.8f;         // the middle of the goal, world units
constexpr double kMenuStep = 0.6;       // seconds between menu actions, so screens can animate
constexpr double kKickCooldown = 0.45;  // seconds between kicks
constexpr double kResultStay = 3.0;     // seconds on the result screen before going home
constexpr double kRetreat = 0.3;        // seconds of backing off after a kick

std::string RandomPassword() {
    static const char kChars[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device rd;
    std::string p;
    for (int i = 0; i < 20; ++i) p += kChars[rd() % (sizeof kChars - 1)];
    return p;
}
}  // namespace

BotPlayer& BotPlayer::Start(App& app, const std::string& username) {
    GameObject& holder = app.scenes().persistent().CreateRoot("BotPlayer");
    auto& bot = holder.AddComponent<BotPlayer>();
    bot.username = username;
    return bot;
}

void BotPlayer::Start() {
    spdlog::info("bot \"{}\" started", username);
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
        return;
    }
    Vec2 mine = me->gameObject().position();
    Vec2 ball = ballObject->position();
    if (now < retreatUntil_) {
        // Just kicked: back off along the kick's line, so a ball coming back off a wall runs after the
        // disc instead of being pinned against the wall by it.
        js->SetOverride(-retreatDirection_);
        return;
    }
    TacticalMove move = ChooseMove(mine, ball, game->mySide == RED ? kGoalX : -kGoalX);
    js->SetOverride(move.steer);
    if (now >= nextLog_) {
        nextLog_ = now + 2.0;
        spdlog::debug("bot: at ({:.2f}, {:.2f}), ball ({:.2f}, {:.2f}), kick {}, in reach {}", mine.x, mine.y,
                      ball.x, ball.y, move.shoot, static_cast<bool>(me->ball));
    }
    if (move.shoot && me->ball && now >= nextKick_) {
        nextKick_ = now + kKickCooldown;
        retreatUntil_ = now + kRetreat;
        retreatDirection_ = move.steer;
        if (passNext_)
            TryPress("//PassBtn");
        else
            TryPress("//ShootBtn");
        passNext_ = App::Get().RandomRange(0, 6) == 0;  // a pass now and then
    }
}

}  // namespace app
