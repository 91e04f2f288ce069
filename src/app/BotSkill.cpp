/*
 * Holds the bot's three tuning tables and translates between levels and their names. A name from
 * the settings or the "bot" command goes through BotLevelNamed, and the level it gives selects a
 * table in SkillOf. The tables are constants, so no state is kept between calls.
 */
#include "BotSkill.h"

namespace app {

const BotSkill& SkillOf(BotLevel level) {
    // A person reacts in about a quarter of a second; a beginner later still, and runs and aims less
    // surely. Hard is the bot at its best: at once, on the line, at full stick.
    static constexpr BotSkill kEasy{.reaction = 0.45,
                                    .aimError = 0.35f,
                                    .stick = 0.7f,
                                    .kickCooldown = 1.0,
                                    .passOneIn = 3,
                                    .widestShot = 0.8f,
                                    .longestShot = 10.0f};
    static constexpr BotSkill kNormal{.reaction = 0.22,
                                      .aimError = 0.15f,
                                      .stick = 0.9f,
                                      .kickCooldown = 0.65,
                                      .passOneIn = 4,
                                      .widestShot = 1.05f,
                                      .longestShot = 15.0f};
    // The shooting limits rule out no spot here: ChooseMove's goalAngle is atan2 of two absolute
    // values, so at most about 1.57, and 100 units is far more than the pitch's length.
    static constexpr BotSkill kHard{.reaction = 0.0,
                                    .aimError = 0.0f,
                                    .stick = 1.0f,
                                    .kickCooldown = 0.45,
                                    .passOneIn = 7,
                                    .widestShot = 3.2f,
                                    .longestShot = 100.0f};
    switch (level) {
        case BotLevel::Easy:
            return kEasy;
        case BotLevel::Hard:
            return kHard;
        case BotLevel::Normal:
            break;
    }
    // Normal ends up here, and so would a value outside the enum.
    return kNormal;
}

// The match is exact, so "Easy" gives nullopt. main then falls back to Normal, while the "bot"
// command refuses.
std::optional<BotLevel> BotLevelNamed(std::string_view name) {
    if (name == "easy") return BotLevel::Easy;
    if (name == "normal") return BotLevel::Normal;
    if (name == "hard") return BotLevel::Hard;
    return std::nullopt;
}

const char* NameOf(BotLevel level) {
    switch (level) {
        case BotLevel::Easy:
            return "easy";
        case BotLevel::Hard:
            return "hard";
        case BotLevel::Normal:
            break;
    }
    return "normal";
}

}  // namespace app
