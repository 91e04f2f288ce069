#include "LeagueTable.h"

#include <spdlog/spdlog.h>

#include <string>

#include "connection/Constants.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/Json.h"

using engine::GameObject;

namespace play {
namespace {

// Row elements: the name label, the two number labels, and the picture as the last element.
constexpr std::size_t kName = 0, kFirstNumber = 1, kSecondNumber = 2, kMinElements = 4;

void SetText(GameObject* o, std::string text) {
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = std::move(text);
}

// A key that is there but of the wrong kind (a text where a number belongs, ...) counts as a fault.
bool Malformed(const net::Json& row, const char* key, bool wantNumber) {
    if (!net::HasKey(row, key)) return false;
    return wantNumber ? !net::GetFloat(row, key) : !net::HasString(row, key);
}

bool IsOwnRow(const net::Json& row, const net::Json* user, bool byTeam) {
    if (!user) return false;
    if (byTeam) {
        auto team = net::GetInt(*user, "t");
        auto id = net::GetInt(row, "id");
        return team && *team != -1 && id && *id == *team;  // -1: the user has no team
    }
    const std::string* own = net::GetString(*user, "u");
    const std::string* name = net::GetString(row, "u");
    return own && name && *own == *name;
}

// The flag of "c"; else, where rows are teams, the icon "i"; else (or for an unknown code or icon
// number) the neutral fallback flag. `bad` is set for an "i" outside the team icons.
const engine::Sprite* Picture(const net::Json& row, bool teamIcons, bool& bad) {
    if (const std::string* country = net::GetString(row, "c")) return Constants::countryFlag(*country);
    if (teamIcons && net::HasKey(row, "i")) {
        auto icon = net::GetInt(row, "i");
        if (icon && *icon >= 0 && *icon < Constants::kTeamIconCount) return Constants::TeamIcon(*icon);
        bad = true;
    }
    return Constants::countryFlag("");
}

}  // namespace

std::size_t FillLeagueTable(GameObject& content, const net::Json& rows, const net::Json* user,
                            const LeagueTableRules& rules, const engine::Sprite* myRow,
                            const engine::Sprite* otherRow) {
    if (!rows.is_array()) {
        spdlog::warn("{}: \"data\" is not a list of rows; the table is unchanged", rules.event);
        return 0;
    }
    std::size_t count = rows.size();
    if (count > content.childCount()) {
        spdlog::warn("{}: {} rows but the table holds {}; the rest are not shown", rules.event, count,
                     content.childCount());
        count = content.childCount();
    }
    static const net::Json kNoKeys = net::Json::object();
    std::size_t faulty = 0, firstFaulty = 0;
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& element = *content.GetChild(i);
        element.SetActive(true);
        if (element.childCount() < kMinElements) {
            spdlog::warn("{}: table row {} has {} elements, fewer than {}; left as it is", rules.event, i + 1,
                         element.childCount(), kMinElements);
            continue;
        }
        // Something other than a row keeps its rank, with nothing else to show.
        const net::Json& row = rows[i].is_object() ? rows[i] : kNoKeys;
        bool bad = !rows[i].is_object() || Malformed(row, "u", false) || Malformed(row, "ls", true) ||
                   Malformed(row, "w", true) || Malformed(row, "c", false) || Malformed(row, "id", true);
        if (auto* background = element.GetComponent<engine::Image>())
            background->sprite = IsOwnRow(row, user, rules.ownRowByTeam) ? myRow : otherRow;
        const std::string* name = net::GetString(row, "u");
        SetText(element.GetChild(kName), std::to_string(i + 1) + ". " + (name ? *name : std::string()));
        auto number = [&](std::size_t child, const char* key) {
            auto v = net::GetFloat(row, key);
            if (v || rules.missingNumberShowsZero)
                SetText(element.GetChild(child), net::FormatFloat(v.value_or(0.0f)));
        };
        number(kFirstNumber, "ls");
        number(kSecondNumber, "w");
        GameObject* picture = element.GetChild(element.childCount() - 1);
        picture->SetActive(true);
        if (auto* image = picture->GetComponent<engine::Image>())
            image->sprite = Picture(row, rules.teamIcons, bad);
        if (bad && faulty++ == 0) firstFaulty = i + 1;
    }
    for (std::size_t i = count; i < content.childCount(); ++i) content.GetChild(i)->SetActive(false);
    if (faulty)
        spdlog::warn(
            "{}: {} of {} rows have missing parts or keys of the wrong kind (the first is row {}); "
            "they show what they have",
            rules.event, faulty, count, firstFaulty);
    content.rect.sizeDelta.y = static_cast<float>(count) * (kLeagueRowHeight + kLeagueRowGap);
    return count;
}

}  // namespace play
