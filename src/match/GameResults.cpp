// The result screens of the online match: win, lose and draw, opened in stages (background, banner,
// members panel) with the whistle and the result's sound, then one row per member of the local side.
#include <spdlog/spdlog.h>

#include "connection/Constants.h"
#include "connection/UserManager.h"
#include "economy/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/Game.h"
#include "net/Json.h"

using engine::Ease;
using engine::GameObject;
using engine::Tween;

namespace {
// Indexed by the numeric value of Result, so the order here must match that enumeration, or a win
// would open another result's screen.
constexpr const char* kScreenNames[] = {"WinScreen", "LoseScreen", "DrawScreen"};  // by Result
constexpr float kStep = 0.3f;        // each stage's animation, seconds
constexpr float kBannerHold = 1.7f;  // the banner stays this long after the whistle
}  // namespace

void Game::ShowWinScreen(Side teamSide) {
    ShowResultScreen(Result::Win, teamSide);
}

void Game::ShowLoseScreen(Side teamSide) {
    ShowResultScreen(Result::Lose, teamSide);
}

void Game::ShowDrawScreen(Side teamSide) {
    ShowResultScreen(Result::Draw, teamSide);
}

// The result picks the screen and the sound, while teamSide only picks whose members are listed.
// The stages run as one tween chain: background fade, banner in, whistle, banner out, panel in,
// then the rows are filled.
void Game::ShowResultScreen(Result result, Side teamSide) {
    if (!screens) {
        spdlog::error("online match: no \"Screens\" in the canvas; the result is not shown");
        return;
    }
    backDialog_.Hide();
    // One result at a time: a later result replaces an earlier one.
    for (const char* name : kScreenNames)
        if (GameObject* other = screens->Find(name); other && other->activeSelf()) {
            // The requested screen is closed here too if it is already open, so showing the same
            // result again restarts it from the first stage.
            Tween::Kill(*other);
            other->SetActive(false);
        }
    GameObject* screen = screens->Find(kScreenNames[static_cast<int>(result)]);
    GameObject* background = screen ? screen->Find("Background") : nullptr;
    GameObject* banner = screen ? screen->Find("Banner") : nullptr;
    GameObject* panel = screen ? screen->Find("Panel") : nullptr;
    // By now the back dialog and any earlier result are already closed, so a screen lacking one of
    // these parts leaves no result showing.
    if (!background || !banner || !panel) {
        spdlog::error("online match: result screen \"{}\" lacks Background, Banner or Panel",
                      kScreenNames[static_cast<int>(result)]);
        return;
    }
    screen->SetActive(true);
    // The scale tweens start from the current scale. A panel left at full size by an earlier
    // showing would not grow in without this.
    banner->localScale = {0.0f, 0.0f};
    panel->localScale = {0.0f, 0.0f};
    // Rows start hidden because filling only switches on one per member; rows from a longer
    // earlier list would otherwise stay visible.
    if (GameObject* rows = panel->FindDeep("Rows"))
        for (auto& row : rows->children()) row->SetActive(false);

    // The callbacks run seconds later, when the controller or the screen may be gone, so they hold
    // handles and test them before use.
    auto self = HandleTo(this);
    // A draw shares the losing sound.
    const engine::AudioClip* resultClip = result == Result::Win ? winClip : loseClip;
    engine::Handle<GameObject> shown = screen->handle();
    // With the constants above, the whistle comes at 0.3 + 0.3 = 0.6 s, the banner starts to
    // shrink at 0.6 + 1.7 = 2.3 s, and the panel is full size at 2.9 s, when the rows are filled.
    Tween::Fade(*background, 0.5f, kStep)
        .SetLink(*screen)
        .Then(Tween::Scale(*banner, {1.0f, 1.0f}, kStep).SetEase(Ease::OutBack))
        .SetLink(*screen)
        .OnComplete([self] {
            if (self) self->PlayOnce(self->finishWhistle);
        })
        .Then(Tween::Scale(*banner, {0.0f, 0.0f}, kStep).SetEase(Ease::InBack).SetDelay(kBannerHold))
        .SetLink(*screen)
        .Then(Tween::Scale(*panel, {1.0f, 1.0f}, kStep).SetEase(Ease::OutBack))
        .SetLink(*screen)
        .OnComplete([self, shown, resultClip, teamSide] {
            if (!self || !shown) return;
            self->PlayOnce(resultClip);
            self->FillResultRows(*shown, teamSide);
        });
}

// Expects the rows to be hidden already. The room record is read when the panel has opened, not
// when the result was decided.
void Game::FillResultRows(GameObject& screen, Side teamSide) {
    GameObject* rows = screen.FindDeep("Rows");
    const char* key = TeamName(teamSide);
    const net::Json* room = UserManager::room.get();
    // The key is tested first because the record is const, and indexing a const object cannot add
    // a missing key.
    const net::Json* side = room && room->is_object() && room->contains(key) ? &(*room)[key] : nullptr;
    if (!rows || !side || !side->is_array()) {
        spdlog::warn("online match: no rows or no \"{}\" list in the room; the members are not listed", key);
        return;
    }
    for (size_t i = 0; i < side->size(); ++i) {
        // Member i takes child i. With four members and three rows, the first three are listed,
        // then one warning is logged and the loop stops.
        GameObject* row = rows->GetChild(i);
        if (!row) {
            spdlog::warn("online match: {} members on the {} side but {} rows", side->size(), key,
                         rows->childCount());
            break;
        }
        const net::Json& entry = (*side)[i];
        row->SetActive(true);
        if (GameObject* disc = row->FindDeep("Disc"))
            if (auto* image = disc->GetComponent<engine::Image>()) {
                // A member without a "d" text gets disc "0"; when no sprite is found, the image
                // keeps the one it has.
                const std::string* d = net::GetString(entry, "d");
                if (const engine::Sprite* skin = Constants::Disc(d ? std::string_view(*d) : "0"))
                    image->sprite = skin;
            }
        const std::string* u = net::GetString(entry, "u");
        const std::string* tn = net::GetString(entry, "tn");
        GameObject* name = row->FindDeep("Name");
        GameObject* teamName = row->FindDeep("TeamName");
        // A missing name clears the text, so whatever the row held before does not pass for this
        // member's name.
        if (auto* t = name ? name->GetComponent<engine::Text>() : nullptr) t->text = u ? *u : std::string();
        if (!tn || tn->empty()) {
            // Without a team the name sits in the middle of its group.
            if (name) name->rect.anchoredPosition = {0.0f, 0.0f};
            if (auto* t = teamName ? teamName->GetComponent<engine::Text>() : nullptr) t->text.clear();
        } else if (auto* t = teamName ? teamName->GetComponent<engine::Text>() : nullptr) {
            t->text = *tn;
        }
        AdsManager::ShowInterstitial();
    }
}
