#pragma once

#include <optional>
#include <string_view>

namespace app {

// How well the built-in bot plays.
enum class BotLevel { Easy, Normal, Hard };

// What a level changes in the bot's play. Below hard it plays like a person: late, a little off, and
// not from everywhere.
struct BotSkill {
    double reaction;      // seconds: it acts on where the ball was this long ago
    float aimError;       // radians: each kick's line is off by up to this much, drawn anew for every kick
    float stick;          // how far it pushes the joystick, 0..1 (1 = full speed)
    double kickCooldown;  // seconds between kicks at the least
    int passOneIn;        // about one kick in this many is a pass
    // Where it shoots at goal from: at most this many radians off the goal's axis and this many units
    // from the goal (the pitch is 22.4 long); from elsewhere it dribbles on instead.
    float widestShot;
    float longestShot;
};

const BotSkill& SkillOf(BotLevel level);
// "easy", "normal" or "hard"; nullopt for anything else.
std::optional<BotLevel> BotLevelNamed(std::string_view name);
const char* NameOf(BotLevel level);

}  // namespace app
