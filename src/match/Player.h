#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "match/KickoffArea.h"
#include "match/PitchRules.h"

namespace engine {
class GameObject;
class Joystick;
class Rigidbody2D;
}  // namespace engine

// A disc on the pitch. The controller of its scene says how it moves (PitchRules): a disc of this device
// follows the joystick, notices the ball ("top") inside its trigger area, which is what allows a shot or
// a pass, and shoots on the space key; the other discs of an online match follow what the server last
// reported for them. Every disc stays inside the pitch bounds, and out of the ground of a kick-off that
// belongs to the other side.
class Player : public engine::Component {
  public:
    // Pitch bounds for a disc's centre, world units.
    static constexpr float kBoundX = 11.3f;
    static constexpr float kBoundY = 7.2f;
    static constexpr engine::Vec2 kBounds{kBoundX, kBoundY};

    engine::Rigidbody2D* rb = nullptr;  // own body, taken on the first frame
    bool isLocal = false;               // the device's own disc (set by the online controller)
    bool canMove = false;               // the joystick moves the disc (from the first frame in training)
    engine::Vec2 syncPos;               // last reported position (online, other discs)
    engine::Vec2 syncVel;               // last reported velocity
    float syncAge = 0.0f;               // how old the last report was when it arrived, seconds (prediction)
    engine::Vec2 startPos;              // kick-off position: where the disc was on its first frame
    engine::Handle<engine::Joystick> joystick;
    engine::Handle<engine::GameObject> ball;  // the ball while inside this disc's trigger area

    // A report has just been stored in `syncPos` and `syncVel`; it was `age` seconds old.
    void ReportArrived(float age);
    // Back on the kick-off position, standing still.
    void ResetPosition();
    // Pushes the ball in the trigger area away from the disc with the force (ball - disc) x `speed` for one
    // step; false when the ball is out of reach.
    bool KickBall(float speed);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

    static void Register();

  private:
    PitchRules::Drive drive() const;
    void MovePlayer();
    void GetPosition();
    void FollowPrediction();
    // Moves `position` out of `area`, and turns the body's velocity so that this step ends on its edge
    // rather than in it.
    void KeepOut(const KickoffArea& area, engine::Vec2& position);

    engine::Handle<PitchRules> pitch_;  // the scene's controller, found on the first frame
    float sinceReport_ = 0.0f;          // physics time since the last report arrived, seconds
    // The last few reported velocities and when they arrived (physics seconds), a ring: the turn rate is
    // taken over several reports, as single ones come unevenly.
    static constexpr int kTurnReports = 4;
    std::array<engine::Vec2, kTurnReports> turnVel_{};
    std::array<float, kTurnReports> turnAt_{};
    int turnNext_ = 0;
    float clock_ = 0.0f;     // physics seconds of following
    float turnRate_ = 0.0f;  // radians a second, from the reports
};
