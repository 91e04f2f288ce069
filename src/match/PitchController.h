#pragma once

#include <initializer_list>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "match/BackDialog.h"
#include "match/PitchRules.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Rigidbody2D;
class Text;
struct AudioClip;
}  // namespace engine

class Ball;

// What the training and the online match controllers share: the ball, the own disc's body, the pitch's
// canvas elements, the sound source and the clips both play, found by name on the controller's camera
// object and its scene, and the camera that follows the ball with an arrow toward the own disc when it
// is off the screen, the match state and the back dialog. Each controller gives the discs and the ball
// of its scene their rules.
class PitchController : public engine::Component, public PitchRules {
  public:
    // Match state; training uses PLAYING and GOAL. 4 to 6 come only from an online "timeUp".
    enum class Status { NONE = 0, PLAYING = 1, GOAL = 2, FINISH = 3, GOLDGOAL = 4, WIN = 5, LOSE = 6 };

    Status status = Status::NONE;
    engine::Handle<engine::Rigidbody2D> ball;        // the ball's body ("top")
    engine::Handle<engine::Rigidbody2D> myPlayerRb;  // the own disc's body
    engine::Handle<engine::GameObject> goalImg;      // the goal banner, waiting off screen at (1920, 0)
    engine::Handle<engine::Text> redGoalText, blueGoalText;
    engine::Handle<engine::AudioSource> generalAS;
    engine::Handle<engine::GameObject> screens;  // the canvas object "Screens"
    engine::Handle<engine::GameObject> arrow;    // on the ball, toward the own disc
    engine::Camera* cam = nullptr;               // own camera
    const engine::AudioClip* startWhistle = nullptr;
    const engine::AudioClip* goalNegative = nullptr;
    const engine::AudioClip* goalPositive = nullptr;
    const engine::AudioClip* ballKick = nullptr;
    bool goal = false;  // a goal is being celebrated
    int redGoal = 0, blueGoal = 0;

    // Clip names, set from the scene description.
    std::string startWhistleClip = "whistle", goalNegativeClip = "goal-negative",
                goalPositiveClip = "goal-positive", ballKickClip = "kick";

    void PlayOnce(const engine::AudioClip* clip);
    // Declares, for the templates' checks, the elements FindPitchObjects finds for controller `type`.
    static void DeclarePitchElements(const std::string& type);

    // The back button: opens the back dialog, only while PLAYING and no tween runs.
    void BackBtn();
    // The dialog's no button: closes it, only while it is shown and no tween runs.
    void BackNoBtn();
    // The dialog's yes button: leaves the match.
    virtual void BackYesBtn() = 0;

  protected:
    // A sound or template that a controller's scene description may name instead of the default.
    struct ResourceName {
        const char* key;
        std::string* name;
        bool sound;  // a sound, else a template
    };
    // Takes the names `props` gives; false with `error` for one that is not a text or, once there are
    // resources, names none of them.
    static bool ReadResourceNames(const nlohmann::json& props, std::initializer_list<ResourceName> names,
                                  std::string& error);

    // Sound check: mutes the music ("music" not 0) and the effects ("sound" 1) as stored.
    void CheckMusic();
    // Finds the back dialog below "Screens" and gives its buttons BackYesBtn and BackNoBtn.
    void BindBackDialog(BackDialog::YesButton yesButton);

    // Finds whatever of the above is still missing ("top" with its "Arrow", "generalAS" below the
    // camera, "Screens", "goalImg", "redGoalText", "blueGoalText" on the canvas) and loads the clips.
    void FindPitchObjects();
    // The arrow on the ball while the own disc is off the screen.
    void PointArrow();
    // The camera a frame's step toward the ball, its centre within ±`bound`.
    void FollowBall(engine::Vec2 bound);

    engine::Handle<Ball> ballBehaviour_;
    BackDialog backDialog_;
};
