// The play screen's compact league table, filled from a "userLeagues" answer.
#include <spdlog/spdlog.h>

#include "Play.h"
#include "PlayContext.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/Json.h"

using engine::GameObject;

namespace {
// Row elements: the name label, the two number labels, and the picture as the last element.
constexpr size_t kName = 0, kFirstNumber = 1, kSecondNumber = 2, kMinElements = 4;

void SetText(GameObject* o, std::string text) {
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = std::move(text);
}

// A number column: the row's value in the en-US form, "0" when it is missing or not a number.
std::string NumberText(const net::Json& row, std::string_view key) {
    auto v = net::GetFloat(row, key);
    return net::FormatFloat(v ? *v : 0.0f);
}
}  // namespace

void Play::SetLeaderboard(const net::Json& rows) {
    if (!content) return;
    if (!rows.is_array()) {
        spdlog::warn("userLeagues: \"data\" is not a list of rows; the table is unchanged");
        return;
    }
    const net::Json* user = play::User();
    const std::string* ownName = user ? net::GetString(*user, "u") : nullptr;
    size_t count = rows.size();
    if (count > content->childCount()) {
        spdlog::warn("userLeagues: {} rows but the table holds {}; the rest are not shown", count,
                     content->childCount());
        count = content->childCount();
    }
    for (size_t i = 0; i < count; ++i) {
        GameObject& rowObject = *content->GetChild(i);
        const net::Json& row = rows[i];
        if (!row.is_object() || rowObject.childCount() < kMinElements) {
            spdlog::warn("userLeagues: row {} is not a table row; skipped", i + 1);
            continue;
        }
        rowObject.SetActive(true);
        const std::string* name = net::GetString(row, "u");
        bool mine = name && ownName && *name == *ownName;
        if (auto* background = rowObject.GetComponent<engine::Image>())
            background->sprite = mine ? myRow : otherRow;
        SetText(rowObject.GetChild(kName), std::to_string(i + 1) + ". " + (name ? *name : std::string()));
        SetText(rowObject.GetChild(kFirstNumber), NumberText(row, "ls"));
        SetText(rowObject.GetChild(kSecondNumber), NumberText(row, "w"));
        GameObject* picture = rowObject.GetChild(rowObject.childCount() - 1);
        picture->SetActive(true);
        if (auto* image = picture->GetComponent<engine::Image>()) {
            const std::string* country = net::GetString(row, "c");
            image->sprite = play::CountryFlag(country ? *country : std::string_view());
        }
    }
    // Only the filled rows can be scrolled into view.
    content->rect.sizeDelta.y = static_cast<float>(count) * (kRowHeight + kRowGap);
}
