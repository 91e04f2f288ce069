#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "match/PitchController.h"
#include "match/Side.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Rigidbody2D;
class Text;
struct AudioClip;
}  // namespace engine

class Player;
class Ball;

// The training match in the scene "Offline", a behaviour of the training camera: the user scores into
// the right goal against the bot, the camera follows the ball, an arrow on the ball points to the
// user's disc when it is off screen, and the user leaves through the back dialog. Nothing is kept or
// sent but the start and the end of training.
//
// Scene objects are found by name when the controller is enabled (and again on its first frame for
// any that were not there yet): the ball "top", the user's disc "Player", the arrow "Arrow", the sound
// source "generalAS", and under the canvas "Screens" (with "BackDialog"), "goalImg", "redGoalText",
// "blueGoalText" and the buttons "ShootBtn", "PasBtn", "BackBtn", "BackYesBtn", "BackNoBtn".
class Offline : public PitchController {
  public:
    // The camera's centre stays within these bounds, world units.
    static constexpr float kCameraBoundX = 3.2f;
    static constexpr float kCameraBoundY = 3.4f;
    // The ball's velocity is held within +-this in x and in y, units per second.
    static constexpr float kBallSpeedLimit = 20.0f;

    inline static Offline* Instance = nullptr;  // the live controller

    const engine::AudioClip* poleSound = nullptr;

    // Clip names, set from the scene description.
    std::string poleSoundClip = "pole";  // the remaining clip names are the pitch controller's

    void ShootBtn();
    void PasBtn();
    // The ball entered a goal: red (the user) scores in "RightGoal", blue (the bot) in "LeftGoal".
    void Goal(Side scorer);
    // The same with the side number (0 red, 1 blue); other numbers are ignored.
    void Goal(int side);
    // The back dialog's yes: ask the server to end training, only while no tween runs; the dialog
    // stays until the answer loads the menu. Leaving never depends on the server: without a connection
    // (or a user to send for) the menu loads at once, and without an answer after kExitWaitSeconds too.
    void BackYesBtn() override;
    static constexpr float kExitWaitSeconds = 5.0f;
    void ShootSound();
    void PlayPoleSound();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void Register();

  private:
    // The rules of the training pitch: the user's disc follows the joystick from its first frame and
    // shoots with the space key right here; every goal counts and the posts sound.
    Drive DriveOf(const Player&) const override { return Drive::Joystick; }
    bool DiscsMoveAtOnce() const override { return true; }
    void SpaceShot(Player& disc) override;
    void BallReached(Player&) override {}
    void BallInGoal(Ball&, Side scorer) override { Goal(scorer); }
    void BallHitPost() override { PlayPoleSound(); }
    // Training has no kick-offs to wait for.
    std::optional<KickoffArea> KeptOutOf(const Player&) const override { return std::nullopt; }

    void FindSceneObjects();
    void WireButtons();
    void CheckControl();
    void ShowUserDisc();
    void Kick(float speed);
    engine::Routine LeaveIfUnanswered();
    static void LeaveToMenu(const char* why);

    engine::Handle<Player> myPlayer_;
    bool buttonsWired_ = false;
};
