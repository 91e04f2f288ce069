// The profile panel of the friends screen: opening it for a friend, filling it from the server's profile
// record, ending the friendship after a confirmation, and closing it.
#include <spdlog/spdlog.h>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"
#include "social/Friends.h"
#include "social/SocialElements.h"

using engine::GameObject;

namespace {
constexpr const char* kPanelName = "Profile";

// Gives an empty string when GetString finds no text under the key, so the callers need no null
// check.
std::string TextOf(const net::Json& jo, std::string_view key) {
    const std::string* s = net::GetString(jo, key);
    return s ? *s : std::string();
}

// A number that cannot be read is shown as "0".
std::string WholeNumber(const net::Json& jo, std::string_view key) {
    return std::to_string(net::GetInt(jo, key).value_or(0));
}

// Draws the recent results `lm` into a results group: the text is split at commas and piece k shows
// indicator k, for every piece but the one after the last comma; "w" and "l" get their pictures, any
// other piece keeps the indicator's own. Pieces beyond the indicators are not shown.
void DrawResults(GameObject& panel, std::string_view group, std::string_view lm, const engine::Sprite* win,
                 const engine::Sprite* lose) {
    GameObject* results = panel.FindDeep(group);
    GameObject* indicators = results ? results->Find("Indicators") : nullptr;
    if (!indicators) {
        spdlog::warn("friends: the profile has no results group \"{}\"", group);
        return;
    }
    size_t k = 0, start = 0;
    // For "w,l," the commas at 1 and 3 give "w" to indicator 0 and "l" to indicator 1; the next
    // search starts at 4, finds none and ends the loop. "w,l" without the closing comma would draw
    // only the "w".
    for (size_t comma = lm.find(','); comma != std::string_view::npos; comma = lm.find(',', start), ++k) {
        std::string_view piece = lm.substr(start, comma - start);
        // Moved on before the indicator is looked up, so that the continue below still leaves the
        // loop searching behind this comma.
        start = comma + 1;
        GameObject* indicator = k < indicators->childCount() ? indicators->GetChild(k) : nullptr;
        if (!indicator) continue;
        indicator->SetActive(true);
        const engine::Sprite* picture = piece == "w" ? win : piece == "l" ? lose : nullptr;
        if (auto* image = indicator->GetComponent<engine::Image>(); image && picture) image->sprite = picture;
    }
}
}  // namespace

// Asks the server for the profile and opens the panel without waiting for the answer, which is
// drawn later by FriendInfoLoad.
void Friends::FriendInfoBtn(std::int32_t id) {
    if (AnimationRunning() || !UserManager::SignedIn()) return;
    if (SocketManager::Instance) SocketManager::Instance->UserInfo(id);
    // FriendInfoLoad takes only a record with this id. If profile 7 is asked for and then profile
    // 9, a late answer for 7 is not drawn into the panel of 9.
    userInfoId_ = id;
    GameObject* panel =
        OpenPanel(Constants::ProfileTemplate(), kPanelName, [this](GameObject& p) { WireProfile(p); });
    // Kept as a handle because the panel can be gone by the time the answer arrives;
    // FriendInfoLoad resolves it again and stops if it gets null.
    if (panel) userInfoPanel = panel->handle();
}

void Friends::WireProfile(GameObject& panel) {
    auto self = HandleTo(this);
    // The callback outlives this call, so it holds handles to the screen and the panel and tests
    // both before using them.
    social::Wire(panel, "FriendInfoCloseBtn", [self, p = panel.handle()] {
        if (self && p) self->FriendInfoCloseBtn(*p);
    });
}

// Fills the open panel from a profile record, and changes nothing when no panel is open or the
// record is about someone else. Texts that are missing become empty and numbers that are missing
// become 0, except the team icon, where a missing value means no team.
void Friends::FriendInfoLoad(const net::Json& jo) {
    GameObject* panel = userInfoPanel.get();
    if (!panel) return;
    std::int32_t id = net::GetInt(jo, "id").value_or(0);
    if (id != userInfoId_) {
        spdlog::info("friends: the profile of {} came for the open profile of {}; ignored", id, userInfoId_);
        return;
    }
    // A country without a flag picture leaves the image as it is.
    if (auto* flag = social::ImageIn(*panel, "flag"))
        if (const engine::Sprite* s = Constants::countryFlag(TextOf(jo, "c"))) flag->sprite = s;
    std::string name = TextOf(jo, "u");
    social::SetText(*panel, "usernameText", name);
    social::SetText(*panel, "nameSurnameText", TextOf(jo, "ns"));
    social::SetShown(*panel, "FriendInfoRemoveAskBtn", true);
    // Wired here and not in WireProfile because the callback needs the id and the name from the
    // record. Both are captured by value, as the record is only borrowed for this call.
    social::Wire(*panel, "FriendInfoRemoveAskBtn", [self = HandleTo(this), p = panel->handle(), id, name] {
        if (self && p) self->FriendInfoRemoveAskBtn(id, name, *p);
    });

    int league = net::GetInt(jo, "l").value_or(0);
    social::SetSpriteSized(*panel, "leagueIcon", Constants::LeagueIcon(league));
    social::SetText(*panel, "leagueText", Constants::LeagueName(league));
    DrawResults(*panel, "results", TextOf(jo, "lm"), winSprite, loseSprite);
    social::SetText(*panel, "winsText", WholeNumber(jo, "wi"));
    social::SetText(*panel, "lossesText", WholeNumber(jo, "lo"));
    social::SetText(*panel, "winRateText", WholeNumber(jo, "wr"));

    // Without a team the labels get dashes and the method returns before it reads the other team
    // keys, which such a record need not carry.
    int teamIcon = net::GetInt(jo, "ti").value_or(-1);
    if (teamIcon == -1) {
        social::SetShown(*panel, "teamIcon", false);
        for (const char* label : {"teamNameText", "teamWinsText", "teamLossesText", "teamWinRateText"})
            social::SetText(*panel, label, "-");
        return;
    }
    // The same panel can be filled more than once, so this undoes the hiding done for an earlier
    // record without a team.
    social::SetShown(*panel, "teamIcon", true);
    social::SetSpriteSized(*panel, "teamIcon", Constants::TeamIcon(teamIcon));
    social::SetText(*panel, "teamNameText", TextOf(jo, "tn"));
    DrawResults(*panel, "teamResults", TextOf(jo, "tlm"), winSprite, loseSprite);
    social::SetText(*panel, "teamWinsText", WholeNumber(jo, "tw"));
    social::SetText(*panel, "teamLossesText", WholeNumber(jo, "tlo"));
    social::SetText(*panel, "teamWinRateText", WholeNumber(jo, "twr"));
}

// Asks before the friendship is ended. Here `go` is the whole profile panel, and both answers are
// wired with its handle rather than the box's, since one closes the profile and the other has to
// find the confirmation inside it again.
void Friends::FriendInfoRemoveAskBtn(std::int32_t id, const std::string& name, GameObject& go) {
    if (AnimationRunning()) return;
    GameObject* confirm = go.FindDeep("RemoveConfirm");
    GameObject* box = confirm ? confirm->Find("Box") : nullptr;
    if (!box) {
        spdlog::warn("friends: the profile has no removal confirmation");
        return;
    }
    social::SetText(*box, "removeConfirmText", name + " ARKADAŞ LİSTENDEN ÇIKARILSIN MI?");
    auto self = HandleTo(this);
    social::Wire(*box, "FriendInfoRemoveBtn", [self, p = go.handle(), id, name] {
        if (self && p) self->FriendInfoRemoveBtn(id, name, *p);
    });
    social::Wire(*box, "FriendInfoRemoveCancelBtn", [self, p = go.handle()] {
        if (self && p) self->FriendInfoRemoveCancelBtn(*p);
    });
    // The confirmation opens over the profile as a pop-up of its own, with the same animation.
    confirm->SetActive(true);
    engine::popup::Open(go, *confirm, *box);
}

// Closes only the confirmation; the profile underneath stays open.
void Friends::FriendInfoRemoveCancelBtn(GameObject& go) {
    if (AnimationRunning()) return;
    GameObject* confirm = go.FindDeep("RemoveConfirm");
    GameObject* box = confirm ? confirm->Find("Box") : nullptr;
    if (!box) return;
    // The confirmation is switched off in the callback handed to Close, not straight away, and
    // through a handle in case the profile is destroyed before that callback runs.
    engine::popup::Close(go, *confirm, *box, [c = confirm->handle()] {
        if (c) c->SetActive(false);
    });
}

// Sends the removal and closes the profile together with the confirmation inside it. The friends
// list is not touched here: the record leaves it when the server's "friendRemove" event reaches
// UserManager::RemoveFromAcceptedFriends.
void Friends::FriendInfoRemoveBtn(std::int32_t id, const std::string& name, GameObject& go) {
    if (AnimationRunning()) return;
    if (SocketManager::Instance) SocketManager::Instance->FriendRemove(id, name);
    ClosePanel(go);
}

void Friends::FriendInfoCloseBtn(GameObject& go) {
    if (AnimationRunning()) return;
    ClosePanel(go);
}
