// The waiting-room pop-up of the play screen: opening it (for a search or as the friends' lobby), the
// search, drawing the room the server sends, leaving the room and closing the pop-up.
#include <spdlog/spdlog.h>

#include "Play.h"
#include "PlayContext.h"
#include "WaitingRoomPopup.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"

using engine::GameObject;

namespace {
constexpr const char* kPopupTemplate = "PrePlay";
constexpr const char* kPopupName = "PrePlayFriend";
constexpr const char* kPopupTitle = "ARKADAŞINI DAVET ET";

bool IsWaitingRoom(const GameObject& popup) {
    return popup.name() == "PrePlay" || popup.name() == kPopupName;
}

// Springs the pop-up shut and destroys it; at once when it lacks its background or panel.
void CloseAndDestroy(GameObject& popup) {
    WaitingRoomPopup view(&popup);
    GameObject* background = view.background();
    GameObject* panel = view.panel();
    if (!background || !panel)
        GameObject::Destroy(popup);
    else
        engine::popup::CloseAndDestroy(popup, *background, *panel);
}

const engine::Sprite* DiscOf(const net::Json& record) {
    const std::string* d = net::GetString(record, "d");
    return play::DiscSprite(d ? *d : std::string_view());
}

// The status line for a room: the countdown when the server has scheduled the start ("st", seconds),
// else the search while the room is a public one; a special room without a start shows none.
void ShowRoomStatus(WaitingStatus& status, const net::Json& room, bool special) {
    if (room.contains("st")) {
        if (auto st = net::GetFloat(room, "st")) {
            status.ShowCountdown(*st);
            return;
        }
        spdlog::warn("room: \"st\" is no number; no countdown shown");
    }
    if (special)
        status.Hide();
    else
        status.ShowSearching();
}

// The side facing `team` ("red" or "blue") in the room, or nullptr.
const net::Json* OtherSide(const net::Json& room, const std::string& team) {
    const char* other = team == "red" ? "blue" : team == "blue" ? "red" : nullptr;
    return other && room.contains(other) ? &room[other] : nullptr;
}
}  // namespace

void Play::FindMatchBtn(bool special) {
    specialRoom = special;
    if (AnimationRunning()) return;
    const net::Json* user = play::User();
    if (!user) return;
    if (net::GetInt(*user, "ti").value_or(0) <= 0) {
        play::ShowNotification("YETERSİZ BİLET");
        return;
    }
    if (popupScreen && popupScreen->name() == kPopupName) return;
    OpenWaitingRoom(*user, /*friendsLobby=*/false);
}

void Play::InviteFriendBtn() {
    if (AnimationRunning()) return;
    const net::Json* user = play::User();
    if (!user) return;
    // One waiting room at a time: a second would leave the first without its screen.
    if (popupScreen) return;
    OpenWaitingRoom(*user, /*friendsLobby=*/true);
}

void Play::OpenWaitingRoom(const net::Json& user, bool friendsLobby) {
    GameObject* canvas = play::MenuCanvas(gameObject());
    GameObject* popup = canvas ? engine::templates::Instantiate(kPopupTemplate, *canvas) : nullptr;
    if (!popup) {
        spdlog::error("play: the {} could not be opened", friendsLobby ? "friends' lobby" : "waiting room");
        return;
    }
    popupScreen = popup->handle();
    popup->SetName(kPopupName);
    WaitingRoomPopup view(popup);
    view.SetTitle(kPopupTitle);

    const std::string* name = net::GetString(user, "u");
    const std::string* lm = net::GetString(user, "lm");
    view.ownSlot().ShowPlayer(DiscOf(user), name ? *name : std::string(), lm ? *lm : std::string_view(),
                              resultSprites());
    if (friendsLobby) {
        view.SetInvitesShown(true);
        view.ShowButtons(/*cancel=*/false, /*find=*/false, /*close=*/true);
    }

    GameObject* background = view.background();
    GameObject* panel = view.panel();
    if (!background || !panel) {
        WireWaitingRoom(*popup, friendsLobby);
        return;
    }
    // Fade the dimming background in, then spring the panel open; the buttons work only once it is open.
    engine::popup::Open(*popup, *background, *panel,
                        [self = HandleTo(this), target = popup->handle(), friendsLobby] {
                            if (self && target) self->WireWaitingRoom(*target, friendsLobby);
                        });
}

void Play::Wire(GameObject* b, std::function<void()> action) {
    auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->RemoveAllListeners();
    button->AddListener(std::move(action));
}

// In the friends' lobby, once the inviter stands in a special room, the lobby shows the room's buttons:
// find (the owner starts the search for opponents), cancel (a guest leaves) and close.
void Play::WireWaitingRoom(GameObject& popup, bool friendsLobby) {
    WaitingRoomPopup view(&popup);
    auto self = HandleTo(this);
    for (int i = 0; i < WaitingRoomPopup::kTeammateSlots; ++i) {
        Wire(view.teammateSlot(i).inviteButton(), [self, target = popup.handle()] {
            if (self && target) self->PrePlayInviteBtn(*target);
        });
    }
    Wire(view.cancelButton(), [self] {
        if (self) self->FindMatchCancelBtn();
    });
    Wire(view.findButton(), [self] {
        if (self) self->FindMatchFindBtn();
    });
    if (friendsLobby)
        Wire(view.closeButton(), [self, target = popup.handle()] {
            if (self && target) self->FriendsLobbyCloseBtn(*target);
        });
    else
        Wire(view.closeButton(), [self] {
            if (self) self->FindMatchCloseBtn();
        });
}

void Play::FindMatchFindBtn() {
    play::RequestMatchFind();
    if (!popupScreen) return;
    WaitingRoomPopup view(popupScreen.get());
    view.ShowButtons(/*cancel=*/true, /*find=*/false, /*close=*/false);
    view.SetInvitesShown(false);
    if (specialRoom) return;
    view.SetSearching(true);
    if (WaitingStatus* status = view.status()) status->ShowSearching();
}

void Play::FindMatchUpdate() {
    const net::Json* room = play::Room();
    if (!popupScreen || !room) return;
    if (!room->is_object()) {
        spdlog::warn("room: the stored room is not an object; nothing drawn");
        return;
    }
    GameObject& popup = *popupScreen;
    if (IsWaitingRoom(popup)) {
        WaitingRoomPopup view(&popup);
        const std::string ownId = play::OwnSocketId();
        specialRoom = net::GetInt(*room, "h").value_or(0) == 1;
        if (specialRoom) {
            const std::string* owner = net::GetString(*room, "o");
            bool isOwner = owner && *owner == ownId;
            view.ShowButtons(/*cancel=*/!isOwner, /*find=*/isOwner, /*close=*/isOwner);
        }
        view.ResetTeammates(emptyDisc);
        // Nobody is invited into a public room: its empty slots are being searched for.
        if (!specialRoom) view.SetInvitesShown(false);
        const std::string team = play::Team();
        if (room->contains(team))
            view.DrawSide((*room)[team], ownId, DiscOf, resultSprites());
        else
            spdlog::warn("room: the room has no side \"{}\" for the user; no teammates drawn", team);
        view.DrawOpponents(OtherSide(*room, team), DiscOf);
        if (WaitingStatus* status = view.status()) ShowRoomStatus(*status, *room, specialRoom);
    }
    const std::string* state = net::GetString(*room, "s");
    if (state && *state == "passive") play::EnterMatch();
}

void Play::FindMatchCancelBtn() {
    if (AnimationRunning()) return;
    play::RequestRoomLeave();
}

void Play::RoomLeft() {
    specialRoom = false;
    if (!popupScreen) return;
    WaitingRoomPopup view(popupScreen.get());
    view.ShowButtons(/*cancel=*/false, /*find=*/true, /*close=*/true);
    view.SetSearching(false);
    view.ResetTeammates(emptyDisc);
    view.DrawOpponents(nullptr, DiscOf);
    if (WaitingStatus* status = view.status()) status->Hide();
}

void Play::FindMatchCloseBtn() {
    if (AnimationRunning()) return;
    if (specialRoom) {
        play::RequestRoomLeave();
        return;
    }
    if (popupScreen) CloseAndDestroy(*popupScreen);
}

void Play::FriendsLobbyCloseBtn(GameObject& popup) {
    if (play::Room())
        FindMatchCloseBtn();
    else
        InviteFriendCloseBtn(popup);
}

void Play::InviteFriendCloseBtn(GameObject& go) {
    if (AnimationRunning()) return;
    CloseAndDestroy(go);
}
