#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {
class GameObject;
}

// The device's language, as far as the game cares: only Turkish changes anything.
enum class SystemLanguage { Turkish, English, Unknown };

// The language of this device, from the locale variables (LC_ALL, LC_MESSAGES, LANG): "tr..." is Turkish.
SystemLanguage DeviceLanguage();

// The fixed tables of the game. The values are set at start; the picture tables are filled once by Init
// (when the menu creates the connection holder) and stay for the life of the application.
class Constants {
  public:
    static constexpr engine::Vec2 MAIN_BUTTON_SCALE{0.8f, 0.8f};  // a pressed menu button shrinks to this
    static constexpr float MAIN_BUTTON_ANIM_SPEED = 0.1f;         // seconds, each half of the press
    static const std::array<std::string, 25> leagues;             // index = league number - 1
    static const std::map<SystemLanguage, std::string> CountryCodes;
    static std::vector<const engine::Sprite*> leagueIcons;   // 25, index = league number - 1
    static std::vector<const engine::Sprite*> teamIcons;     // 20, index = team icon number
    static std::vector<const engine::Sprite*> discs;         // index = disc number
    static std::vector<const engine::Sprite*> countryFlags;  // looked up by name; fallback at 181
    static constexpr std::array<engine::Vec2, 3> redTeamPosition{
        engine::Vec2{-2.2f, -0.718f}, engine::Vec2{-4.42f, 2.0f}, engine::Vec2{-4.42f, -3.436f}};
    static constexpr std::array<engine::Vec2, 3> blueTeamPosition{
        engine::Vec2{2.2f, -0.718f}, engine::Vec2{4.42f, 2.0f}, engine::Vec2{4.42f, -3.436f}};
    static constexpr float MATCH_TIME = 180.0f;    // seconds of an online match
    static constexpr float JOYSTICK_SPEED = 4.0f;  // world units per second at full deflection
    static constexpr float SHOOT_SPEED = 825.0f;   // force per unit of player-to-ball offset
    static constexpr float PASS_SPEED = 440.0f;    // the same for a pass

    static constexpr int kLeagueCount = 25;
    static constexpr int kTeamIconCount = 20;
    static constexpr size_t kFallbackFlagIndex = 181;

    // Fills the picture tables from the sprite groups "leagues-teams" (25 league icons then 20 team
    // icons), "discs" and "flags"; a table that is already filled is left alone. A group of the wrong
    // size is logged and used as far as it goes.
    static void Init();
    // Empties the picture tables (tests).
    static void ResetPictures();

    // The country code of a device language; "US" for anything but Turkish.
    static std::string ToCountryCode(SystemLanguage language);
    // The flag picture named exactly `flagName` ("TR"), else the fallback at index 181; nullptr only
    // when the flags are not loaded at all.
    static const engine::Sprite* countryFlag(std::string_view flagName);
    // The name of a picture without its group ("flags/TR" gives "TR").
    static std::string_view PictureName(const engine::Sprite* sprite);
    // The user-interface root: the object named "Canvas" in the active scene, or nullptr.
    static engine::GameObject* canvas();

    // Safe lookups for numbers that come from the server: an out-of-range number is logged and gives
    // the first picture of the table (nullptr when the table is empty) and, for names, "".
    static const std::string& LeagueName(int leagueNumber);  // 1..25
    static const engine::Sprite* LeagueIcon(int leagueNumber);
    static const engine::Sprite* TeamIcon(int iconNumber);  // 0..19
    static const engine::Sprite* Disc(int discNumber);
    static const engine::Sprite* Disc(std::string_view discDecimal);  // the "d" text of a user or player

    // Resource names of the UI templates that screens create at run time (templates::Instantiate).
    static const std::string& NotificationLoginTemplate();
    static const std::string& NotificationMatchTemplate();
    static const std::string& FriendRequestTemplate();
    static const std::string& FriendAddTemplate();
    static const std::string& FriendWaitingTemplate();
    static const std::string& FriendWaitingUserTemplate();
    static const std::string& ProfileTemplate();
    static const std::string& TeamCreateTemplate();
    static const std::string& TeamShowTemplate();
    static const std::string& TeamUserTemplate();
    static const std::string& TeamUserWaitingTemplate();
    static const std::string& TeamJoinTemplate();
    static const std::string& TeamNotificationTemplate();
    static const std::string& PrePlayTemplate();
    static const std::string& PrePlayInviteTemplate();
};
