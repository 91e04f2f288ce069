// The match invitation pop-up of the menu ("NotificationMatch"). Its accept opens the play screen's waiting
// room in special-room mode, so it lives here with the play screen rather than with the menu shell.
#include <spdlog/spdlog.h>

#include "Play.h"
#include "PlayContext.h"
#include "connection/Constants.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"
#include "menu/ShakeIn.h"
#include "net/Json.h"
#include "net/LogLimiter.h"

using engine::GameObject;

namespace {
constexpr const char* kPopupName = "NotificationMatch";
// Invitation pop-ups open at once; one per inviter, so only many friends inviting together reach it.
constexpr int kMostOpen = 5;

// Marks an invitation pop-up with the inviter it is for.
class MatchInvitation : public engine::Component {
  public:
    std::int32_t inviterId = 0;
};

// Stops the pop-up's shake and takes it down.
void Dismiss(GameObject& popup) {
    if (GameObject* panel = popup.Find("Panel")) engine::Tween::Kill(*panel);
    GameObject::Destroy(popup);
}
}  // namespace

void Menu::ShowMatchInvite(std::int32_t id, const std::string& name, const std::string& rname) {
    if (play::Room()) {
        static net::LogLimiter inRoom;
        inRoom.Warn("match invitation from user {} dropped: the user is in a room", id);
        return;
    }
    // A newer invitation of the same inviter takes the place of the older one.
    int open = 0;
    for (const auto& child : canvas->children()) {
        if (child->name() != kPopupName || child->destroyed()) continue;
        auto* invitation = child->GetComponent<MatchInvitation>();
        if (invitation && invitation->inviterId == id)
            Dismiss(*child);
        else
            ++open;
    }
    if (open >= kMostOpen) {
        static net::LogLimiter full;
        full.Warn("match invitation from user {} dropped: {} invitations are open already", id, open);
        return;
    }
    GameObject* popup = CreatePopup(Constants::NotificationMatchTemplate(), kPopupName);
    if (!popup) return;
    popup->AddComponent<MatchInvitation>().inviterId = id;

    Wire(*popup, "ShowMatchInviteCloseBtn", [](GameObject& p) {
        if (Instance) Instance->ShowMatchInviteCloseBtn(p);
    });
    SetLabel(*popup, name + " SENİ MAÇA DAVET EDİYOR", "NotificationMatchText");
    Wire(*popup, "ShowMatchInviteAcceptBtn", [id, name, rname](GameObject& p) {
        if (Instance) Instance->ShowMatchInviteAcceptBtn(id, name, p, rname);
    });
    Wire(*popup, "ShowMatchInviteDeclineBtn", [](GameObject& p) {
        if (Instance) Instance->ShowMatchInviteDeclineBtn(p);
    });
}

void Menu::ShowMatchInviteAcceptBtn(std::int32_t id, const std::string& name, GameObject& go,
                                    const std::string& rname) {
    GameObject* panel = go.Find("Panel");
    if (panel) engine::Tween::Kill(*panel);
    // Another animation (a notification's shake, a pop-up springing open) would keep the waiting room shut,
    // and an acceptance without it would put the user in a room he cannot see: the press is ignored, as any
    // guarded button's is, and the invitation stays.
    if (AnimationRunning()) {
        if (panel) StartShakeIn(*panel);
        spdlog::info("match invitation: accept ignored while an animation runs");
        return;
    }
    GameObject::Destroy(go);
    if (play::Room()) {
        spdlog::info("match invitation of user {} not accepted: the user is in a room", id);
        return;
    }
    const net::Json* user = play::User();
    if (!user) return;
    if (net::GetInt(*user, "ti").value_or(0) <= 0) {
        ShowNotification("YETERSİZ BİLET");
        return;
    }
    if (!ScreenShowing("Play")) OpenScreen(kPlay);
    if (!Play::Instance) {
        spdlog::error(
            "match invitation: the play screen could not be opened; the invitation is not accepted");
        return;
    }
    Play::Instance->FindMatchBtn(true);
    play::RequestMatchInviteAccept(id, name, rname);
}

void Menu::ShowMatchInviteDeclineBtn(GameObject& go) {
    Dismiss(go);
}

void Menu::ShowMatchInviteCloseBtn(GameObject& go) {
    Dismiss(go);
}
