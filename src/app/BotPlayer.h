#pragma once

#include <string>

#include "BallMemory.h"
#include "BotSkill.h"
#include "engine/Component.h"
#include "engine/Math.h"

class Game;
namespace engine {
class App;
}

namespace app {

// A computer player that uses the client as a person would: it signs up (first run) or in, presses the
// menu's play and find-match buttons, and in a match steers the joystick toward the ball, shoots toward
// the other goal (passing now and then), and goes home from the result screen. Its level (BotSkill) sets
// how late it reacts, how far off it aims, how fast it runs and from where it shoots. While the other
// side's kick-off is pending it waits outside that side's ground, in front of its own goal. It lives on a
// surviving object, so it follows the client through every scene.
class BotPlayer : public engine::Component {
  public:
    std::string username = "bot";
    BotLevel level = BotLevel::Normal;

    void Start() override;
    void Update() override;

    // Creates the bot on a surviving object.
    static BotPlayer& Start(engine::App& app, const std::string& username, BotLevel level = BotLevel::Normal);

  private:
    void UpdateMenu();
    void UpdateMatch();
    bool TryPress(const char* path);
    // Logs the result screen once it shows, for whoever watches the bot's log.
    void LogResultScreen(const Game& game);
    // Draws the next kick's aim error from the level's range.
    void DrawAim();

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
    BallMemory seen_;        // where the ball was, for the reaction time
    float aimError_ = 0.0f;  // radians the next kick's line is off
};

}  // namespace app
