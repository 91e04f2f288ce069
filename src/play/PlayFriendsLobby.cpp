// The invite panel of the play screen's friends' lobby (the waiting room opened for inviting): the friends
// list, and the invitations sent from it.
#include <spdlog/spdlog.h>

#include "Play.h"
#include "PlayContext.h"
#include "WaitingRoomPopup.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"

using engine::GameObject;

namespace {
// Both the template's name and the name given to the created object, by which invitePanel finds it
// again.
constexpr const char* kInvitePanel = "PrePlayInvite";
constexpr float kRowPitch = 104.0f;  // a row's height plus the list's spacing, canvas units

// The table below is indexed directly by the status number, so its order must follow the numbers.
// A further status needs a new entry and a wider range check in PrePlayInviteUpdate.
struct StatusLook {
    const char* text;
    engine::Color color;
    const char* dot;  // the status dot's sprite
};
// By friend status 0 (offline), 1 (online), 2 (in a match).
const StatusLook kStatusLooks[] = {{"ÇEVRİMDIŞI", {0.69f, 0.75f, 0.96f, 1.0f}, "ui/status-offline"},
                                   {"ÇEVRİMİÇİ", {0.48f, 0.96f, 0.54f, 1.0f}, "ui/status-online"},
                                   {"OYUNDA", {1.0f, 0.79f, 0.16f, 1.0f}, "ui/status-ingame"}};

void SetText(GameObject& row, const char* name, const std::string& value) {
    if (GameObject* o = row.Find(name))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = value;
}

// The list's content, its rows, and the scroll bar of the invite panel.
GameObject* ListContent(GameObject& panel) {
    return panel.Find("InviteList/Content");
}

// Moves the content and the bar together so that they agree; the bar's value is 1 at the top end.
void ScrollToTop(GameObject& panel) {
    if (GameObject* content = ListContent(panel)) content->rect.anchoredPosition.y = 0.0f;
    if (GameObject* bar = panel.Find("InviteScrollbar"))
        if (auto* s = bar->GetComponent<engine::Scrollbar>()) s->value = 1.0f;
}
}  // namespace

// Looks the panel up by name on each call instead of storing it. A panel already marked for
// destruction can still be found among the children, so it counts as none.
GameObject* Play::invitePanel() const {
    if (!popupScreen) return nullptr;
    GameObject* panel = popupScreen->Find(kInvitePanel);
    return panel && !panel->destroyed() ? panel : nullptr;
}

// Swaps the lobby's panel for the invite panel: the first shrinks to nothing, then the second is
// created under the same pop-up, filled and sprung open. With no friends only a notification
// appears and the lobby stays as it is.
void Play::PrePlayInviteBtn(GameObject& go) {
    if (AnimationRunning()) return;
    const net::Json* friends = play::FriendsList();
    if (!friends || !friends->is_array() || friends->empty()) {
        play::ShowNotification("HİÇ ARKADAŞIN YOK");
        return;
    }
    // One panel at a time, since invitePanel finds it by name and could not tell two apart.
    if (invitePanel()) return;
    GameObject* lobbyPanel = WaitingRoomPopup(&go).panel();
    if (!lobbyPanel) return;
    auto self = HandleTo(this);
    engine::Tween::Scale(*lobbyPanel, {0.0f, 0.0f}, engine::popup::kSeconds)
        .SetEase(engine::Ease::InBack)
        .SetLink(go)
        .OnComplete([self, lobby = go.handle()] {
            // The screen or the pop-up may have gone while the panel was shrinking, so both are
            // checked before anything is created.
            if (!self || !lobby) return;
            GameObject* panel = engine::templates::Instantiate(kInvitePanel, *lobby);
            if (!panel) {
                spdlog::error("play: the invite panel could not be opened");
                return;
            }
            // The name must be set before PrePlayInviteUpdate runs; without it invitePanel would
            // find nothing and the list would stay undrawn.
            panel->SetName(kInvitePanel);
            Wire(panel->FindDeep("PrePlayInviteCloseBtn"), [self, target = panel->handle()] {
                if (self && target) self->PrePlayInviteCloseBtn(*target);
            });
            // Filled before the spring starts, so the panel opens with the friends already in
            // place.
            self->PrePlayInviteUpdate();
            engine::Tween::Scale(*panel, {1.0f, 1.0f}, engine::popup::kSeconds)
                .SetEase(engine::Ease::OutBack)
                .SetLink(*panel)
                .OnComplete([target = panel->handle()] {
                    if (target) ScrollToTop(*target);
                });
        });
}

// Draws into the rows the panel already has and creates none: friend i goes to child i. With 50
// rows and 60 friends, the last 10 are left out and a warning is logged.
void Play::PrePlayInviteUpdate() {
    GameObject* panel = invitePanel();
    if (!panel) return;
    GameObject* content = ListContent(*panel);
    const net::Json* friends = play::FriendsList();
    size_t count = friends && friends->is_array() ? friends->size() : 0;
    if (!content) return;
    if (count > content->childCount())
        spdlog::warn("play: {} friends, but the invite panel has {} rows; the rest are not shown", count,
                     content->childCount());
    auto self = HandleTo(this);
    size_t shown = 0;
    for (size_t i = 0; i < content->childCount(); ++i) {
        GameObject& row = *content->GetChild(i);
        GameObject* invite = row.Find("PrePlayInviteFriendBtn");
        // Done for every row, hidden ones included, because a row may have shown a different
        // friend last time and its button would still invite that one.
        if (auto* button = invite ? invite->GetComponent<engine::Button>() : nullptr)
            button->RemoveAllListeners();
        // Rows past the end of the list (a friend removed while the panel is open) are hidden.
        if (i >= count || !(*friends)[i].is_object()) {
            // A missing list gives a count of 0, so the condition ends at its first half and the
            // null pointer is never read. An entry that is not an object hides its row as well.
            row.SetActive(false);
            continue;
        }
        const net::Json& record = (*friends)[i];
        const std::string* name = net::GetString(record, "name");
        SetText(row, "nameText", name ? *name : std::string());
        // The -1 lies outside TeamIcon's range and gives nullptr, which hides the image below.
        int icon = net::GetInt(record, "teamIcon").value_or(-1);
        if (GameObject* image = row.Find("teamIcon")) {
            const engine::Sprite* sprite = play::TeamIcon(icon);
            image->SetActive(sprite != nullptr);
            if (auto* img = image->GetComponent<engine::Image>(); img && sprite) img->sprite = sprite;
        }
        const std::string* team = net::GetString(record, "team");
        // A missing team and the text "-1" both show as a dash.
        SetText(row, "teamText", !team || *team == "-1" ? "-" : *team);
        auto status = net::GetInt(record, "status");
        // The range test guards the array index as well as the meaning: a 3 would read past the
        // three entries.
        if (status && *status >= 0 && *status <= 2) {
            const StatusLook& look = kStatusLooks[*status];
            if (GameObject* label = row.Find("statusText"))
                if (auto* t = label->GetComponent<engine::Text>()) {
                    t->text = look.text;
                    t->color = look.color;
                }
            if (GameObject* dot = row.Find("statusIcon"))
                if (auto* img = dot->GetComponent<engine::Image>())
                    if (const engine::Sprite* sprite = play::SpriteNamed(look.dot)) img->sprite = sprite;
            bool online = *status == 1;
            // Only status 1 shows the button. This also brings back a button that
            // PrePlayInviteFriendBtn hid, so a friend who is still online can be invited again
            // after a redraw.
            if (invite) invite->SetActive(online);
            if (online && invite) {
                std::int32_t id = net::GetInt(record, "id").value_or(0);
                std::string friendName = name ? *name : std::string();
                // The id and name are copied into the action, because the friends list may have
                // changed by the time the button is pressed.
                Wire(invite, [self, id, friendName, target = invite->handle()] {
                    if (self && target) self->PrePlayInviteFriendBtn(id, friendName, *target);
                });
            }
        } else {
            spdlog::warn("play: friend {} has no known status; the row keeps its status", i);
        }
        // Needed for rows that an earlier, shorter list had hidden.
        row.SetActive(true);
        ++shown;
    }
    // The height counts only visible rows, so skipped entries add no empty space: 3 friends shown
    // give 3 * 104 = 312 units.
    content->rect.sizeDelta.y = static_cast<float>(shown) * kRowPitch;
    ScrollToTop(*panel);
}

void Play::PrePlayInviteFriendBtn(std::int32_t id, const std::string& name, GameObject& go) {
    // Hidden until the list is drawn again, so one drawing of the list invites a friend once.
    go.SetActive(false);
    // The room's "n" goes along with the invitation; without a room, or without that text, an
    // empty string is sent and the invitation still goes out.
    const net::Json* room = play::Room();
    const std::string* n = room ? net::GetString(*room, "n") : nullptr;
    play::RequestMatchInvite(id, name, n ? *n : std::string());
}

// Reverses PrePlayInviteBtn: the invite panel shrinks and the lobby's own panel springs back to
// full size. The panel's parent is the lobby, because it was created under that pop-up.
void Play::PrePlayInviteCloseBtn(GameObject& go) {
    if (AnimationRunning()) return;
    GameObject* lobby = go.parent();
    GameObject* lobbyPanel = lobby ? WaitingRoomPopup(lobby).panel() : nullptr;
    engine::Tween& shrink = engine::Tween::Scale(go, {0.0f, 0.0f}, engine::popup::kSeconds)
                                .SetEase(engine::Ease::InBack)
                                .SetLink(go);
    // Goes through a handle, since the panel may already have been destroyed along with the lobby
    // when the animation ends.
    auto destroy = [target = go.handle()] {
        if (GameObject* o = target.get()) GameObject::Destroy(o);
    };
    // Without a lobby panel to bring back there is no second animation, and the invite panel is
    // destroyed as soon as it has shrunk.
    if (!lobbyPanel) {
        shrink.OnComplete(destroy);
        return;
    }
    shrink
        .Then(engine::Tween::Scale(*lobbyPanel, {1.0f, 1.0f}, engine::popup::kSeconds)
                  .SetEase(engine::Ease::OutBack)
                  .SetLink(*lobby))
        .OnComplete(destroy);
}
