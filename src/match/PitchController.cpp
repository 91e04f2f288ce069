/*
 * Holds the lookups, sounds and back dialog that the match controllers build on. FindPitchObjects
 * fills the handles which the other methods then use, and each of those tolerates a missing object
 * by doing nothing. A derived controller therefore finds the objects first, binds the dialog next,
 * and calls the arrow and camera steps from its own frame update.
 */
#include "match/PitchController.h"

#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PropertyReader.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "match/Ball.h"
#include "match/PitchView.h"

using engine::App;
using engine::GameObject;
using pitchview::CanvasObject;
using pitchview::HandleOn;

void PitchController::FindPitchObjects() {
    auto& res = App::Get().resources();
    cam = gameObject().GetComponent<engine::Camera>();
    // Body and behaviour sit on the same object, so if either is missing both are looked up again,
    // together with the arrow beneath it. Handles already filled are kept, which lets this run
    // more than once.
    if (!ball || !ballBehaviour_) {
        GameObject* top = App::Get().scenes().Find("top");
        ball = HandleOn<engine::Rigidbody2D>(top);
        ballBehaviour_ = HandleOn<Ball>(top);
        if (GameObject* a = top ? top->FindDeep("Arrow") : nullptr) arrow = a->handle();
    }
    if (!generalAS) generalAS = HandleOn<engine::AudioSource>(gameObject().FindDeep("generalAS"));
    if (!screens)
        if (GameObject* s = CanvasObject("Screens")) screens = s->handle();
    if (!goalImg)
        if (GameObject* g = CanvasObject("goalImg")) goalImg = g->handle();
    if (!redGoalText) redGoalText = HandleOn<engine::Text>(CanvasObject("redGoalText"));
    if (!blueGoalText) blueGoalText = HandleOn<engine::Text>(CanvasObject("blueGoalText"));
    // Clips are fetched on every call, so they follow the current clip names.
    startWhistle = res.GetClip(startWhistleClip);
    goalNegative = res.GetClip(goalNegativeClip);
    goalPositive = res.GetClip(goalPositiveClip);
    ballKick = res.GetClip(ballKickClip);
}

void PitchController::DeclarePitchElements(const std::string& type) {
    // Declared without InScene because this source is searched for below the controller's own
    // object, while the elements that follow are looked up in the scene.
    engine::templates::DeclareElements(type, {"generalAS:audio"});
    engine::templates::DeclareElements(
        type,
        {"top:rigidbody", "top:Ball", "top//Arrow", "Canvas//Screens", "Canvas//goalImg",
         "Canvas//redGoalText:text", "Canvas//blueGoalText:text"},
        engine::templates::InScene());
}

void PitchController::PointArrow() {
    if (!myPlayerRb || !ball || !cam) return;
    pitchview::PointArrow(*cam, myPlayerRb->position(), ball->gameObject(), arrow.get());
}

void PitchController::FollowBall(engine::Vec2 bound) {
    if (!ball) return;
    // Follows the ball object's position, not the body's as the kicks do.
    pitchview::FollowBall(gameObject(), ball->gameObject().position(), bound);
}

void PitchController::PlayOnce(const engine::AudioClip* clip) {
    if (generalAS && clip) generalAS->PlayOneShot(clip);
}

void PitchController::BackBtn() {
    // The status test keeps the dialog shut before kick-off and while a goal is celebrated.
    if (status == Status::PLAYING) backDialog_.Open();
}

void PitchController::BackNoBtn() {
    backDialog_.Close();
}

void PitchController::BindBackDialog(BackDialog::YesButton yesButton) {
    auto self = HandleTo(this);
    // `screens` is read once here, so FindPitchObjects must have run before. Both callbacks go
    // through a handle, and the yes button reaches the derived controller's BackYesBtn by virtual
    // call.
    backDialog_.Bind(
        *this, screens.get(),
        [self] {
            if (self) self->BackYesBtn();
        },
        yesButton,
        [self] {
            if (self) self->BackNoBtn();
        });
}

void PitchController::CheckMusic() {
    pitchview::ApplySoundPrefs(generalAS.get());
}

bool PitchController::ReadResourceNames(const nlohmann::json& props,
                                        std::initializer_list<ResourceName> names, std::string& error) {
    engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
    for (const ResourceName& n : names) {
        // Stops at the first name of the wrong type; entries after it are not read.
        if (!rd.String(n.key, *n.name)) return false;
        // Without resources (a description checked on its own) any name will do.
        if (!props.contains(n.key) || !App::Exists()) continue;
        auto& res = App::Get().resources();
        // The flag picks the registry to search. For example, "ballKick" set to an unknown "boom"
        // fails with: names an unknown sound "boom".
        if (n.sound ? !res.GetClip(*n.name) : !res.GetTemplate(*n.name))
            return rd.Fail(n.key, ((n.sound ? "names an unknown sound \"" : "names an unknown template \"") +
                                   *n.name + "\"")
                                      .c_str());
    }
    return true;
}
