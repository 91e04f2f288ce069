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
#include "engine/Tween.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/Ball.h"
#include "match/PitchView.h"
#include "match/Player.h"

using engine::App;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec2;
using pitchview::CanvasObject;
using pitchview::HandleOn;

void Offline::Awake() {
    if (!Instance) Instance = this;
}

void Offline::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Offline::FindSceneObjects() {
    FindPitchObjects();
    if (!myPlayer_) {
        GameObject* disc = App::Get().scenes().Find("Player");
        myPlayer_ = HandleOn<Player>(disc);
        myPlayerRb = HandleOn<engine::Rigidbody2D>(disc);
    }
    poleSound = App::Get().resources().GetClip(poleSoundClip);
}

void Offline::OnEnable() {
    FindSceneObjects();
    CheckSound();
    CheckControl();
    ShowUserDisc();
}

void Offline::Start() {
    // Objects after the camera in the scene did not exist yet when it was enabled.
    FindSceneObjects();
    CheckSound();
    CheckControl();
    ShowUserDisc();
    WireButtons();
    PlayOnce(startWhistle);
    status = Status::PLAYING;
}

void Offline::CheckSound() {
    pitchview::ApplySoundPrefs(generalAS.get());
}

void Offline::CheckControl() {
    pitchview::PlaceControls(CanvasObject("joystickRect"), CanvasObject("shotRect"));
}

void Offline::ShowUserDisc() {
    if (!myPlayer_ || !UserManager::user) return;
    const net::Json& user = *UserManager::user;
    auto it = user.find("d");
    if (it == user.end()) return;
    const engine::Sprite* skin = nullptr;
    if (it->is_string())
        skin = Constants::Disc(it->get<std::string>());
    else if (it->is_number())
        skin = Constants::Disc(static_cast<int>(it->get<double>()));
    if (!skin) return;
    if (auto* sprite = myPlayer_->gameObject().GetComponent<engine::SpriteRenderer>()) sprite->sprite = skin;
}

void Offline::WireButtons() {
    if (buttonsWired_) return;
    buttonsWired_ = true;
    struct Action {
        const char* name;
        void (Offline::*fn)();
    };
    static constexpr Action kActions[] = {{"ShootBtn", &Offline::ShootBtn},
                                          {"PasBtn", &Offline::PasBtn},
                                          {"BackBtn", &Offline::BackBtn},
                                          {"BackYesBtn", &Offline::BackYesBtn},
                                          {"BackNoBtn", &Offline::BackNoBtn}};
    for (const Action& a : kActions) {
        GameObject* o = CanvasObject(a.name);
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            spdlog::warn("training: no button \"{}\" in the canvas", a.name);
            continue;
        }
        auto self = HandleTo(this);
        button->AddListener([self, fn = a.fn] {
            if (self) (self.get()->*fn)();
        });
    }
}

void Offline::Update() {
    if (App::Get().input().GetKeyDown(engine::Key::Escape)) BackBtn();
    if (status != Status::PLAYING) return;
    PointArrow();
    FollowBall({kCameraBoundX, kCameraBoundY});
}

void Offline::FixedUpdate() {
    if (!ball) return;
    Vec2 v = ball->velocity();
    Vec2 held{std::clamp(v.x, -kBallSpeedLimit, kBallSpeedLimit),
              std::clamp(v.y, -kBallSpeedLimit, kBallSpeedLimit)};
    if (!(held == v)) ball->SetVelocity(held);
}

void Offline::ShootBtn() {
    Kick(Constants::SHOOT_SPEED);
}

void Offline::PasBtn() {
    Kick(Constants::PASS_SPEED);
}

void Offline::Kick(float speed) {
    if (!myPlayer_ || !myPlayer_->ball || !ball || !myPlayerRb) return;
    ball->AddForce((ball->position() - myPlayerRb->position()) * speed);
    PlayOnce(ballKick);
}

void Offline::Goal(int side) {
    if (goal || status != Status::PLAYING) return;
    goal = true;
    status = Status::GOAL;
    if (side == 0) {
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
        if (!self) return;
        Offline& o = *self;
        pitchview::ResetGoalBanner(o.goalImg.get());
        if (o.myPlayer_) o.myPlayer_->ResetPosition();
        if (o.ballBehaviour_) o.ballBehaviour_->ResetPosition();
        o.goal = false;
        o.status = Status::PLAYING;
    };
    // Play resumes when the banner has left, 2.6 s after the goal.
    pitchview::PlayGoalBanner(goalImg.get(), gameObject(), resume);
}

void Offline::BackBtn() {
    if (Tween::RunningCount() > 0 || status != Status::PLAYING || !screens) return;
    GameObject* dialog = screens->FindDeep("BackDialog");
    GameObject* background = dialog ? dialog->Find("Background") : nullptr;
    GameObject* box = dialog ? dialog->Find("Box") : nullptr;
    if (!background || !box) return;
    dialog->SetActive(true);
    Tween::Fade(*background, 0.5f, 0.3f).Then(Tween::Scale(*box, {1.0f, 1.0f}, 0.3f).SetEase(Ease::OutBack));
}

void Offline::BackNoBtn() {
    if (Tween::RunningCount() > 0 || !screens) return;
    GameObject* dialog = screens->FindDeep("BackDialog");
    GameObject* background = dialog ? dialog->Find("Background") : nullptr;
    GameObject* box = dialog ? dialog->Find("Box") : nullptr;
    if (!background || !box) return;
    engine::Handle<GameObject> shown = dialog->handle();
    Tween::Scale(*box, {0.0f, 0.0f}, 0.3f)
        .SetEase(Ease::InBack)
        .Then(Tween::Fade(*background, 0.0f, 0.3f))
        .OnComplete([shown] {
            if (shown) shown->SetActive(false);
        });
}

void Offline::BackYesBtn() {
    if (Tween::RunningCount() > 0) return;
    // The dialog stays open until the server's answer loads the menu.
    if (SocketManager::Instance)
        SocketManager::Instance->TrainingExit();
    else
        spdlog::warn("training: no connection object; \"trainingExit\" not sent");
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
            struct Key {
                const char* name;
                std::string* into;
            };
            const Key keys[] = {{"startWhistle", &c.startWhistleClip},
                                {"goalNegative", &c.goalNegativeClip},
                                {"goalPositive", &c.goalPositiveClip},
                                {"ballKick", &c.ballKickClip},
                                {"poleSound", &c.poleSoundClip}};
            for (const Key& k : keys) {
                if (!props.contains(k.name)) continue;
                if (!props[k.name].is_string()) {
                    error = std::string("\"") + k.name + "\" must be the name of a sound";
                    return nullptr;
                }
                *k.into = props[k.name].get<std::string>();
                if (App::Exists() && !App::Get().resources().GetClip(*k.into)) {
                    error = std::string("\"") + k.name + "\" names an unknown sound \"" + *k.into + "\"";
                    return nullptr;
                }
            }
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
