/*
 * Runs a training match from the camera's controller. Enabling and the first frame both look up
 * scene objects and apply the stored settings, and the first frame then wires the buttons, sounds
 * the whistle and sets PLAYING. That status gates the camera, the arrow, goals and the back
 * dialog, so a goal suspends them until the banner's callback restores it. Leaving goes through
 * the server when it can be reached and falls back to loading the menu locally.
 */
#include "match/Offline.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/Ball.h"
#include "match/PitchView.h"
#include "match/Player.h"

using engine::App;
using engine::GameObject;
using engine::Vec2;
using pitchview::CanvasObject;
using pitchview::HandleOn;

void Offline::Awake() {
    // The first controller to wake keeps the slot; a second one leaves it alone, and OnDestroy
    // clears it only for its holder.
    if (!Instance) Instance = this;
}

void Offline::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Offline::FindSceneObjects() {
    FindPitchObjects();
    // The disc and its body are looked up together and only while the disc is missing, so the
    // second call from Start costs little once OnEnable has found it.
    if (!myPlayer_) {
        GameObject* disc = App::Get().scenes().Find("Player");
        myPlayer_ = HandleOn<Player>(disc);
        myPlayerRb = HandleOn<engine::Rigidbody2D>(disc);
    }
    poleSound = App::Get().resources().GetClip(poleSoundClip);
}

void Offline::OnEnable() {
    FindSceneObjects();
    CheckMusic();
    CheckControl();
    ShowUserDisc();
}

void Offline::Start() {
    // Objects after the camera in the scene did not exist yet when it was enabled.
    FindSceneObjects();
    CheckMusic();
    CheckControl();
    ShowUserDisc();
    WireButtons();
    // The whistle needs the clip and sound source that FindSceneObjects fetched, so it cannot come
    // earlier.
    PlayOnce(startWhistle);
    // Until this is set, Update handles nothing but Escape, BackBtn opens no dialog and goals are
    // ignored.
    status = Status::PLAYING;
}

void Offline::CheckControl() {
    pitchview::PlaceControls(CanvasObject("joystickRect"), CanvasObject("shotRect"));
}

void Offline::ShowUserDisc() {
    // Without a disc or a signed-in user the disc keeps the sprite it already has, as it does
    // below when "d" is absent or yields no skin.
    if (!myPlayer_ || !UserManager::user) return;
    const net::Json& user = *UserManager::user;
    auto it = user.find("d");
    if (it == user.end()) return;
    const engine::Sprite* skin = nullptr;
    // "d" may be text or a number. A number is read as a double and cut to an int, so 3.0 selects
    // disc 3; any other JSON type leaves the skin null.
    if (it->is_string())
        skin = Constants::Disc(it->get<std::string>());
    else if (it->is_number())
        skin = Constants::Disc(static_cast<int>(it->get<double>()));
    if (!skin) return;
    if (auto* sprite = myPlayer_->gameObject().GetComponent<engine::SpriteRenderer>()) sprite->sprite = skin;
}

void Offline::WireButtons() {
    // The flag keeps a repeated call from adding each listener twice, which would make one press
    // kick twice.
    if (buttonsWired_) return;
    buttonsWired_ = true;
    struct Action {
        const char* name;
        void (Offline::*fn)();
    };
    static constexpr Action kActions[] = {
        {"ShootBtn", &Offline::ShootBtn}, {"PasBtn", &Offline::PasBtn}, {"BackBtn", &Offline::BackBtn}};
    for (const Action& a : kActions) {
        GameObject* o = CanvasObject(a.name);
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            spdlog::warn("training: no button \"{}\" in the canvas", a.name);
            continue;
        }
        // The listener holds a handle instead of a raw pointer, so a press after the controller is
        // gone does nothing.
        auto self = HandleTo(this);
        button->AddListener([self, fn = a.fn] {
            if (self) (self.get()->*fn)();
        });
    }
    // Needs "Screens" to have been found already, since the dialog is bound below it.
    BindBackDialog(BackDialog::YesButton::OnceOpen);
}

void Offline::Update() {
    if (App::Get().input().GetKeyDown(engine::Key::Escape)) BackBtn();
    // During a goal celebration the camera and the arrow stay as they are; Escape is read before
    // this check, but BackBtn tests the status itself.
    if (status != Status::PLAYING) return;
    PointArrow();
    FollowBall({kCameraBoundX, kCameraBoundY});
}

void Offline::FixedUpdate() {
    if (!ball) return;
    Vec2 v = ball->velocity();
    // Each axis is limited separately, so a fast diagonal shot can change direction: (25, 10)
    // becomes (20, 10). The velocity is written back only when a limit was exceeded.
    Vec2 held = v.ClampedPerAxis({kBallSpeedLimit, kBallSpeedLimit});
    if (!(held == v)) ball->SetVelocity(held);
}

void Offline::ShootBtn() {
    Kick(Constants::SHOOT_SPEED);
}

void Offline::PasBtn() {
    Kick(Constants::PASS_SPEED);
}

void Offline::SpaceShot(Player& disc) {
    // The sound follows only a kick that reached a ball; KickBall returns false when the disc has
    // none recorded.
    if (disc.KickBall(Constants::SHOOT_SPEED)) ShootSound();
}

void Offline::Kick(float speed) {
    // The disc's own ball handle is set while the ball is in its trigger area and cleared on exit,
    // so a press out of reach neither pushes nor sounds.
    if (!myPlayer_ || !myPlayer_->ball || !ball || !myPlayerRb) return;
    // The offset is not normalised, so the push grows with the distance between centres: an offset
    // of (0.5, 0) at speed 10 gives a force of (5, 0).
    ball->AddForce((ball->position() - myPlayerRb->position()) * speed);
    PlayOnce(ballKick);
}

void Offline::Goal(int side) {
    if (auto scorer = SideOfNumber(side)) Goal(*scorer);
}

void Offline::Goal(Side scorer) {
    // Both guards drop further goals until the resume callback has run, so one celebration counts
    // one goal.
    if (goal || status != Status::PLAYING) return;
    goal = true;
    status = Status::GOAL;
    if (scorer == RED) {
        ++redGoal;
        if (redGoalText) redGoalText->text = std::to_string(redGoal);
        PlayOnce(goalPositive);
    } else {
        ++blueGoal;
        if (blueGoalText) blueGoalText->text = std::to_string(blueGoal);
        PlayOnce(goalNegative);
    }
    auto self = HandleTo(this);
    auto resume = [self] {
        // The callback reaches the controller through a handle and does nothing if it has been
        // destroyed meanwhile.
        if (!self) return;
        Offline& o = *self;
        pitchview::ResetGoalBanner(o.goalImg.get());
        // Disc and ball go back to their places before the goal flag and status are released, so
        // play restarts from the kick-off positions.
        if (o.myPlayer_) o.myPlayer_->ResetPosition();
        if (o.ballBehaviour_) o.ballBehaviour_->ResetPosition();
        o.goal = false;
        o.status = Status::PLAYING;
    };
    // Play resumes when the banner has left, 2.6 s after the goal.
    pitchview::PlayGoalBanner(goalImg.get(), gameObject(), resume);
}

void Offline::BackYesBtn() {
    if (!BackDialog::Idle()) return;
    SocketManager* sm = SocketManager::Instance;
    if (!sm || !sm->socketIO || !sm->socketIO->IsConnected() || !UserManager::user) {
        LeaveToMenu("the server is out of reach or nobody is signed in");
        return;
    }
    // The wait starts right after the request, so a lost answer still ends in the menu after
    // kExitWaitSeconds.
    sm->TrainingExit();
    StartRoutine(LeaveIfUnanswered());
}

engine::Routine Offline::LeaveIfUnanswered() {
    co_await engine::Wait(kExitWaitSeconds);
    LeaveToMenu("no answer to \"trainingExit\"");
}

void Offline::LeaveToMenu(const char* why) {
    auto& scenes = App::Get().scenes();
    // A scene load already under way, such as one started by the server's answer, is left to
    // finish instead of being requested again.
    if (scenes.loadPending()) return;
    spdlog::info("training: back to the menu without the server's answer ({})", why);
    scenes.LoadScene("Menu");
}

void Offline::ShootSound() {
    PlayOnce(ballKick);
}

void Offline::PlayPoleSound() {
    PlayOnce(poleSound);
}

void Offline::Register() {
    engine::templates::RegisterComponent(
        "Offline", [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            // Template objects are built detached: the controller wakes only after this.
            auto& c = o.AddComponent<Offline>();
            // The names are read into the new component before it wakes, so its first lookup of
            // clips already uses them; a rejected name makes the whole creation fail with `error`
            // set.
            if (!ReadResourceNames(props,
                                   {{"startWhistle", &c.startWhistleClip, true},
                                    {"goalNegative", &c.goalNegativeClip, true},
                                    {"goalPositive", &c.goalPositiveClip, true},
                                    {"ballKick", &c.ballKickClip, true},
                                    {"poleSound", &c.poleSoundClip, true}},
                                   error))
                return nullptr;
            return &c;
        });
    engine::templates::DeclareProperties(
        "Offline", {"startWhistle", "goalNegative", "goalPositive", "ballKick", "poleSound"});
    DeclarePitchElements("Offline");
    engine::templates::DeclareElements(
        "Offline",
        {"Player:Player", "Player:rigidbody", "Canvas//joystickRect", "Canvas//shotRect",
         "Canvas//ShootBtn:button", "Canvas//PasBtn:button", "Canvas//BackBtn:button",
         "Canvas//BackYesBtn:button", "Canvas//BackNoBtn:button",
         "Canvas//Screens//BackDialog/Background:graphic", "Canvas//Screens//BackDialog/Box"},
        engine::templates::InScene());
}
