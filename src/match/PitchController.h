#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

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
// is off the screen.
class PitchController : public engine::Component {
  public:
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

  protected:
    // Finds whatever of the above is still missing ("top" with its "Arrow", "generalAS" below the
    // camera, "Screens", "goalImg", "redGoalText", "blueGoalText" on the canvas) and loads the clips.
    void FindPitchObjects();
    // The arrow on the ball while the own disc is off the screen.
    void PointArrow();
    // The camera a frame's step toward the ball, its centre within ±`bound`.
    void FollowBall(engine::Vec2 bound);

    engine::Handle<Ball> ballBehaviour_;
};
