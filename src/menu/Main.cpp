/*
 * Fills the hub's coin and ticket labels and its two count badges from the client state, and turns
 * presses on its buttons into screen changes. Awake finds the elements by name, wires the buttons
 * and draws the state once; after that, notices about balances, sign-in and sign-out call the same
 * setters again. Apart from the settings button, a press goes through GatedOpen, which needs a
 * signed-in user and hands the screen id to Menu once the press animation is done.
 */
#include "Main.h"

#include <spdlog/spdlog.h>

#include "Menu.h"
#include "PressAnimation.h"
#include "connection/ClientNotices.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Notice.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/Json.h"

using namespace engine;

Main* Main::Instance = nullptr;

namespace {
Handle<Text> TextAt(GameObject& root, std::string_view name) {
    GameObject* o = root.FindDeep(name);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    if (!t) spdlog::warn("main screen: no label \"{}\"", name);
    return HandleOf(t);
}

// A miss is not logged here, unlike in TextAt; the empty handle later makes ShowBadge return at
// once.
Handle<GameObject> ObjectAt(GameObject& root, std::string_view name) {
    GameObject* o = root.FindDeep(name);
    return o ? o->handle() : Handle<GameObject>();
}

// Zero hides the badge and leaves its old text alone, since the text is written again before the
// badge is next seen with a positive count. The number goes into the badge's first child, so that
// child has to be the label.
void ShowBadge(GameObject* badge, int count) {
    if (!badge) return;
    badge->SetActive(count > 0);
    if (count <= 0) return;
    if (GameObject* label = badge->GetChild(0))
        if (Text* t = label->GetComponent<Text>()) t->text = std::to_string(count);
}

std::string NumberText(const net::Json& user, std::string_view key) {
    return net::BalanceText(user, key);
}
}  // namespace

void Main::Awake() {
    // A second live screen does not take over from the first. One that is already marked destroyed
    // counts as gone, which lets a screen opened in its place register itself.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    GameObject& root = gameObject();
    // Handles that are already set are kept; the lookup by name fills only the empty ones.
    if (!coinText) coinText = TextAt(root, "coinText");
    if (!ticketText) ticketText = TextAt(root, "ticketText");
    if (!waitingFriendObj) waitingFriendObj = ObjectAt(root, "waitingFriendObj");
    if (!waitingTeamObj) waitingTeamObj = ObjectAt(root, "waitingTeamObj");
    WireButtons();
    SetCoinAndTicket();
    SetWaitingFriendCount();
    SetWaitingTeamCount();
    Notice<CoinsAndTicketsChanged>::Subscribe(*this,
                                              [this](const CoinsAndTicketsChanged&) { SetCoinAndTicket(); });
    Notice<SignedIn>::Subscribe(*this, [this](const SignedIn&) {
        SetCoinAndTicket();
        SetWaitingFriendCount();
        SetWaitingTeamCount();
    });
    // Signed out: the labels show "0" and the friend badge hides; the team badge is left as it is.
    Notice<SignedOut>::Subscribe(*this, [this](const SignedOut&) {
        SetCoinAndTicket();
        SetWaitingFriendCount();
    });
}

void Main::OnDestroy() {
    // The pointer may belong to a newer screen by now, and clearing it then would leave that
    // screen unreachable.
    if (Instance == this) Instance = nullptr;
}

void Main::WireButtons() {
    // Takes the button's handler as a member pointer, so each handler passed here must accept the
    // pressed button. SettingsBtn has no such parameter and is therefore wired separately below.
    auto wire = [this](const char* name, auto action) {
        GameObject* o = gameObject().FindDeep(name);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) {
            spdlog::warn("main screen: no button \"{}\"", name);
            return;
        }
        b->RemoveAllListeners();
        // The listener keeps a handle and resolves it at the press, so a button that is gone by
        // then does nothing.
        b->AddListener([this, h = o->handle(), action] {
            if (GameObject* btn = h.get()) (this->*action)(*btn);
        });
    };
    if (GameObject* o = gameObject().FindDeep("SettingsBtn"))
        if (Button* b = o->GetComponent<Button>()) {
            b->RemoveAllListeners();
            b->AddListener([this] { SettingsBtn(); });
        }
    wire("PlayBtn", &Main::PlayBtn);
    wire("ShopBtn", &Main::ShopBtn);
    wire("TeamBtn", &Main::TeamBtn);
    wire("FriendsBtn", &Main::FriendsBtn);
    wire("InventoryBtn", &Main::InventoryBtn);
    wire("TournamentBtn", &Main::TournamentBtn);
}

void Main::SetCoinAndTicket() {
    const net::Json* user = UserManager::user.get();
    if (coinText) coinText->text = user ? NumberText(*user, "co") : "0";
    if (ticketText) ticketText->text = user ? NumberText(*user, "ti") : "0";
}

// A list that is absent or is not an array counts as zero and hides the badge.
void Main::SetWaitingFriendCount() {
    const net::Json* waiting = UserManager::waitingFriends.get();
    int count = waiting && waiting->is_array() ? static_cast<int>(waiting->size()) : 0;
    ShowBadge(waitingFriendObj.get(), count);
}

void Main::SetWaitingTeamCount() {
    const net::Json* user = UserManager::user.get();
    ShowBadge(waitingTeamObj.get(), user ? WaitingTeamCount(*user) : 0);
}

// Works without a signed-in user, because the settings hold the sign-in and sign-up forms. It
// opens at once, with no press animation.
void Main::SettingsBtn() {
    if (AnimationRunning()) return;
    if (Menu::Instance) Menu::Instance->OpenScreen(Menu::kSettings);
}

void Main::GatedOpen(GameObject& btn, int screenId) {
    // Tested before the sign-in check, so presses during an animation are dropped without stacking
    // up login notifications.
    if (AnimationRunning()) return;
    if (!UserManager::user.get()) {
        if (Menu::Instance) Menu::Instance->ShowNotification("pleaseLogin");
        return;
    }
    // Captures the id alone, not this screen: opening a full screen destroys the current one, and
    // the menu is looked up again when the callback runs.
    PressAnimation(btn, [screenId] {
        if (screenId >= 0 && Menu::Instance) Menu::Instance->OpenScreen(screenId);
    });
}

void Main::PlayBtn(GameObject& btn) {
    GatedOpen(btn, Menu::kPlay);
}
void Main::ShopBtn(GameObject& btn) {
    GatedOpen(btn, Menu::kShop);
}
void Main::TeamBtn(GameObject& btn) {
    GatedOpen(btn, Menu::kTeam);
}
void Main::FriendsBtn(GameObject& btn) {
    GatedOpen(btn, Menu::kFriends);
}
void Main::InventoryBtn(GameObject& btn) {
    GatedOpen(btn, Menu::kInventory);
}
void Main::TournamentBtn(GameObject& btn) {
    // With -1 the sign-in check and the press animation still run, but no screen opens.
    GatedOpen(btn, -1);
}

void Main::OpenScene() {
    App::Get().scenes().LoadScene("Online");
}

void Main::Register() {
    templates::RegisterComponent("Main",
                                 [](GameObject& o, const nlohmann::json&, std::string&) -> Component* {
                                     return &o.AddComponent<Main>();
                                 });
    // These names repeat the ones that Awake and WireButtons look up, so a renamed element has to
    // change in both places.
    templates::DeclareElements("Main",
                               {"coinText:text", "ticketText:text", "waitingFriendObj", "waitingTeamObj",
                                "SettingsBtn:button", "PlayBtn:button", "ShopBtn:button", "TeamBtn:button",
                                "FriendsBtn:button", "InventoryBtn:button", "TournamentBtn:button"});
}
