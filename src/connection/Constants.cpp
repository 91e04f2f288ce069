/*
 * Holds the game's lookup tables and the checks around them. Init takes sprite pointers from the
 * resource groups into static vectors, and the numbered lookups test each number against those
 * vectors, logging and falling back where it does not fit. Until Init has found its groups the
 * picture tables are empty and picture lookups give nullptr, so callers must be ready for that.
 */
#include "connection/Constants.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/App.h"
#include "engine/GameObject.h"

using engine::Sprite;

// The order is the numbering: league 1 is "PLATİN I", league 6 "ELMAS I" and league 25 "BRONZ V".
const std::array<std::string, 25> Constants::leagues{
    "PLATİN I", "PLATİN II", "PLATİN III", "PLATİN IV", "PLATİN V",  //
    "ELMAS I",  "ELMAS II",  "ELMAS III",  "ELMAS IV",  "ELMAS V",   //
    "ALTIN I",  "ALTIN II",  "ALTIN III",  "ALTIN IV",  "ALTIN V",   //
    "GÜMÜŞ I",  "GÜMÜŞ II",  "GÜMÜŞ III",  "GÜMÜŞ IV",  "GÜMÜŞ V",   //
    "BRONZ I",  "BRONZ II",  "BRONZ III",  "BRONZ IV",  "BRONZ V"};

// The Unknown entry is also the fallback of ToCountryCode and must stay; English has no entry and
// so ends at "US" through it.
const std::map<SystemLanguage, std::string> Constants::CountryCodes{
    {SystemLanguage::Turkish, "TR"},
    {SystemLanguage::Unknown, "US"},
};

std::vector<const Sprite*> Constants::leagueIcons;
std::vector<const Sprite*> Constants::teamIcons;
std::vector<const Sprite*> Constants::discs;
std::vector<const Sprite*> Constants::countryFlags;

namespace {

// 25 + 20 = 45: pictures 0..24 are league icons and 25..44 team icons.
constexpr size_t kLeaguesTeamsSize = Constants::kLeagueCount + Constants::kTeamIconCount;

// Takes "tr" in either case, but only as a whole language code: "tr_TR.UTF-8" matches, "tru" does
// not. Each character is read only after the one before it matched, so a short string is not read
// past its end.
bool StartsWithTurkish(const char* value) {
    return value && (value[0] == 't' || value[0] == 'T') && (value[1] == 'r' || value[1] == 'R') &&
           (value[2] == '\0' || value[2] == '_' || value[2] == '-' || value[2] == '.' || value[2] == '@');
}

bool StartsWithEnglish(const char* value) {
    return value && value[0] == 'e' && value[1] == 'n' &&
           (value[2] == '\0' || value[2] == '_' || value[2] == '.');
}

// A null slot, left by a group that was too short, counts as out of range. Team icon 20 in a table
// of 20 gives icon 0 and a warning. The first entry can itself be null, so a filled table does not
// rule out a nullptr result.
const Sprite* Pick(const std::vector<const Sprite*>& table, long index, const char* what) {
    if (index >= 0 && static_cast<size_t>(index) < table.size() && table[static_cast<size_t>(index)])
        return table[static_cast<size_t>(index)];
    spdlog::warn("tables: {} {} is outside the {} pictures there are; showing the first one", what, index,
                 table.size());
    return table.empty() ? nullptr : table.front();
}

}  // namespace

SystemLanguage DeviceLanguage() {
    // The first locale variable that is set decides, as for gettext.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset and the next one is tried.
        if (!value || !*value) continue;
        if (StartsWithTurkish(value)) return SystemLanguage::Turkish;
        if (StartsWithEnglish(value)) return SystemLanguage::English;
        // A set but unrecognised locale ends the search too: LC_ALL "de_DE" with LANG "tr_TR"
        // gives Unknown.
        return SystemLanguage::Unknown;
    }
    return SystemLanguage::Unknown;
}

void Constants::Init() {
    auto& resources = engine::App::Get().resources();
    // Both tables come from one group, so either being empty refills both.
    if (leagueIcons.empty() || teamIcons.empty()) {
        const auto& group = resources.GetGroup("leagues-teams");
        if (group.size() != kLeaguesTeamsSize)
            spdlog::error(
                "tables: sprite group \"leagues-teams\" holds {} pictures; it must hold exactly {} (25 "
                "league "
                "icons, then 20 team icons)",
                group.size(), kLeaguesTeamsSize);
        // An empty group leaves both tables empty, so a later Init tries again.
        if (!group.empty()) {
            // Sized in full with nulls first, so an icon keeps its number when the group is short:
            // 30 pictures fill all league icons and team icons 0..4, while 5..19 stay null for
            // Pick to replace.
            leagueIcons.assign(kLeagueCount, nullptr);
            teamIcons.assign(kTeamIconCount, nullptr);
            // The smaller size bounds the loop; pictures past the 45th are ignored.
            for (size_t i = 0; i < std::min(group.size(), kLeaguesTeamsSize); ++i) {
                if (i < static_cast<size_t>(kLeagueCount))
                    leagueIcons[i] = group[i];
                else
                    teamIcons[i - kLeagueCount] = group[i];
            }
        }
    }
    if (discs.empty()) {
        discs = resources.GetGroup("discs");
        if (discs.empty()) spdlog::error("tables: sprite group \"discs\" is missing or empty");
    }
    if (countryFlags.empty()) {
        countryFlags = resources.GetGroup("flags");
        if (countryFlags.size() <= kFallbackFlagIndex)
            spdlog::error(
                "tables: sprite group \"flags\" holds {} pictures; it must hold at least {} (the fallback "
                "flag "
                "at index {})",
                countryFlags.size(), kFallbackFlagIndex + 1, kFallbackFlagIndex);
    }
}

void Constants::ResetPictures() {
    leagueIcons.clear();
    teamIcons.clear();
    discs.clear();
    countryFlags.clear();
}

std::string Constants::ToCountryCode(SystemLanguage language) {
    auto it = CountryCodes.find(language);
    // The iterator is dereferenced without a further check, which holds only while the table has
    // an Unknown entry.
    if (it == CountryCodes.end()) it = CountryCodes.find(SystemLanguage::Unknown);
    return it->second;
}

// The result is a view into the sprite's own name and must not outlive the sprite. A name without
// a slash comes back whole.
std::string_view Constants::PictureName(const Sprite* sprite) {
    if (!sprite) return {};
    std::string_view name = sprite->name;
    size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

const Sprite* Constants::countryFlag(std::string_view flagName) {
    for (const Sprite* flag : countryFlags)
        if (flag && PictureName(flag) == flagName) return flag;
    if (countryFlags.size() > kFallbackFlagIndex) return countryFlags[kFallbackFlagIndex];
    // Reached only with 181 flags or fewer: with 100 flags, an unknown name shows flag 99.
    if (!countryFlags.empty()) {
        spdlog::warn("tables: no fallback flag at index {}; showing the last flag", kFallbackFlagIndex);
        return countryFlags.back();
    }
    return nullptr;
}

// Looked up on each call rather than kept, because the active scene can change.
engine::GameObject* Constants::canvas() {
    if (!engine::App::Exists()) return nullptr;
    return engine::App::Get().scenes().active().FindActive("Canvas");
}

const std::string& Constants::LeagueName(int leagueNumber) {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    if (leagueNumber >= 1 && leagueNumber <= kLeagueCount)
        return leagues[static_cast<size_t>(leagueNumber - 1)];
    spdlog::warn("tables: league {} is outside 1..{}; no name", leagueNumber, kLeagueCount);
    return none;
}

const Sprite* Constants::LeagueIcon(int leagueNumber) {
    // Leagues count from 1 and the table from 0, so league 25 reads index 24. The warning shows
    // the index, not the league: league 26 is logged as 25.
    return Pick(leagueIcons, static_cast<long>(leagueNumber) - 1, "league icon index");
}

const Sprite* Constants::TeamIcon(int iconNumber) {
    return Pick(teamIcons, iconNumber, "team icon");
}

const Sprite* Constants::Disc(int discNumber) {
    return Pick(discs, discNumber, "disc");
}

const Sprite* Constants::Disc(std::string_view discDecimal) {
    int number = -1;
    auto [end, ec] = std::from_chars(discDecimal.data(), discDecimal.data() + discDecimal.size(), number);
    // The whole text must be a number: "7" passes, while "7a", " 7", empty text and a value too
    // large for int show the first disc. "-1" does parse and is turned down later by Pick.
    if (ec != std::errc() || end != discDecimal.data() + discDecimal.size()) {
        spdlog::warn("tables: disc \"{}\" is not a disc number; showing the first disc", discDecimal);
        return discs.empty() ? nullptr : discs.front();
    }
    return Disc(number);
}

// The macro argument is both the method prefix and the returned text: FriendAdd defines
// FriendAddTemplate(), which returns "FriendAdd".
#define DISCSOCCER_TEMPLATE_ACCESSOR(Name)           \
    const std::string& Constants::Name##Template() { \
        static const std::string name = #Name;       \
        return name;                                 \
    }
DISCSOCCER_TEMPLATE_ACCESSOR(NotificationLogin)
DISCSOCCER_TEMPLATE_ACCESSOR(NotificationMatch)
DISCSOCCER_TEMPLATE_ACCESSOR(FriendRequest)
DISCSOCCER_TEMPLATE_ACCESSOR(FriendAdd)
DISCSOCCER_TEMPLATE_ACCESSOR(FriendWaiting)
DISCSOCCER_TEMPLATE_ACCESSOR(FriendWaitingUser)
DISCSOCCER_TEMPLATE_ACCESSOR(Profile)
DISCSOCCER_TEMPLATE_ACCESSOR(TeamCreate)
DISCSOCCER_TEMPLATE_ACCESSOR(TeamShow)
DISCSOCCER_TEMPLATE_ACCESSOR(TeamUser)
DISCSOCCER_TEMPLATE_ACCESSOR(TeamUserWaiting)
DISCSOCCER_TEMPLATE_ACCESSOR(TeamJoin)
DISCSOCCER_TEMPLATE_ACCESSOR(TeamNotification)
DISCSOCCER_TEMPLATE_ACCESSOR(PrePlay)
DISCSOCCER_TEMPLATE_ACCESSOR(PrePlayInvite)
#undef DISCSOCCER_TEMPLATE_ACCESSOR
