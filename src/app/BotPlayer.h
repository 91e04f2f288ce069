#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

class Game;
namespace engine {
class App;
}

namespace app {

// A computer player that uses the client as a person would: it signs up (first run) or in, presses the
// menu's play and find-match buttons, and in a match steers the joystick toward the ball, shoots toward
// the other goal (passing now and then), and goes home from the result screen. It lives on a surviving
// object, so it follows the client through every scene.
class BotPlayer : public engine::Component {
  public:
    std::string username = "bot";

    void Start() override;
    void Update() override;

    // Creates the bot on a surviving object.
    static BotPlayer& Start(engine::App& app, const std::string& username);

  private:
    void UpdateMenu();
    void UpdateMatch();
    bool TryPress(const char* path);
    // Logs the result screen once it shows, for whoever watches the bot's log.
    void LogResultScreen(const Game& game);

    double nextAction_ = 0.0;  // game time of the next menu action
    double nextKick_ = 0.0;
    double retreatUntil_ = 0.0;  // game time until which it backs off after a kick
    engine::Vec2 retreatDirection_;
    double leaveResultAt_ = -1.0;  // game time to press home on the result screen; < 0 while playing
    double nextLog_ = 0.0;
    double signupAt_ = -1.0;  // when a sign-up was sent on a first run
    std::string password_;    // only on a first run, until the remember token is stored
    bool passNext_ = false;
    bool resultLogged_ = false;
};

}  // namespace app
