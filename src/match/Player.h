#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Joystick;
class Rigidbody2D;
}  // namespace engine

// A disc on the pitch. In "Offline" and for the device's own disc in "Online" it follows the joystick;
// other discs online follow what the server last reported for them. Every disc notices the ball ("top")
// inside its trigger area, which is what allows a shot or a pass, and stays inside the pitch bounds.
class Player : public engine::Component {
  public:
    // Pitch bounds for a disc's centre, world units.
    static constexpr float kBoundX = 11.3f;
    static constexpr float kBoundY = 7.2f;

    engine::Rigidbody2D* rb = nullptr;  // own body, taken on the first frame
    bool isLocal = false;               // the device's own disc (set by the online controller)
    bool canMove = false;               // the joystick drives the disc
    engine::Vec2 syncPos;               // last reported position (online, other discs)
    engine::Vec2 syncVel;               // last reported velocity
    engine::Vec2 startPos;              // kick-off position: where the disc was on its first frame
    engine::Handle<engine::Joystick> joystick;
    engine::Handle<engine::GameObject> ball;  // the ball while inside this disc's trigger area
    std::string sceneName;                    // the active scene on the first frame

    // Back on the kick-off position, standing still.
    void ResetPosition();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

    static void Register();

  private:
    void MovePlayer();
    void GetPosition();
    void ShootWithSpace();
};
