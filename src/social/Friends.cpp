/*
 * Draws the friends screen from the client state's friend lists and opens and closes the panels
 * above it. Redraws start in OnEnable and in the SignedOut notice, and both refill the same fixed
 * rows through ShowFriends. A filled row's click carries only the friend's id to FriendInfoBtn.
 * OpenPanel puts a panel on the menu canvas, outside this screen's own object, so the two can die
 * at different times; delayed callbacks therefore hold handles and test them before use. Update
 * turns Escape into the same calls that close a panel or leave the screen.
 */
#include "social/Friends.h"

#include <spdlog/spdlog.h>

#include "connection/ClientNotices.h"
#include "connection/Constants.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Notice.h"
#include "engine/PropertyReader.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"
#include "social/SocialElements.h"

using engine::GameObject;

Friends* Friends::Instance = nullptr;

namespace {
constexpr float kRowPitch = 104.0f;  // a row's height plus the list's spacing, canvas units

// Keeps the label and its color in one entry, so a row cannot show one status's text in another's
// color.
struct StatusLook {
    const char* text;
    engine::Color color;
};
// By friend status 0, 1, 2.
constexpr StatusLook kStatusLooks[] = {{"ÇEVRİMDIŞI", {0.69f, 0.75f, 0.96f, 1.0f}},
                                       {"ÇEVRİMİÇİ", {0.48f, 0.96f, 0.54f, 1.0f}},
                                       {"OYUNDA", {1.0f, 0.79f, 0.16f, 1.0f}}};

// Returns a copy, so the text does not depend on the record staying alive. The fallback is used
// when GetString finds no string under the key.
std::string TextOr(const net::Json& record, std::string_view key, std::string fallback) {
    const std::string* s = net::GetString(record, key);
    return s ? *s : std::move(fallback);
}

// A league number of a friend record as a row shows it: its name, or "-" for -1 (no team league).
std::string LeagueLabel(const net::Json& record, std::string_view key) {
    // A missing number becomes -1 and shows "-" as well; any other value, 0 included, goes to
    // LeagueName.
    int league = net::GetInt(record, key).value_or(-1);
    return league == -1 ? "-" : Constants::LeagueName(league);
}
}  // namespace

void Friends::Awake() {
    // A screen being replaced in this same frame is marked for destruction but not gone yet: it is not live.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    WireScreenButtons();
    // A sign-out (also one the server forced after a reconnect) leaves no list to show.
    engine::Notice<SignedOut>::Subscribe(*this, [this](const SignedOut&) {
        // Nothing is drawn for a hidden screen, because OnEnable redraws the badge and the list
        // when it comes back.
        if (!Menu::ScreenShowing("Friends")) return;
        ShowFriends();
        // SetWaitingFriendCount leaves the badge alone when there is no waiting list, so the badge
        // has to be hidden here directly.
        if (waitingFriendObj) waitingFriendObj->SetActive(false);
    });
}

void Friends::OnEnable() {
    SetWaitingFriendCount();
    ShowFriends();
}

void Friends::OnDestroy() {
    // A screen that has already been replaced dies after its successor took the pointer, and must
    // not clear it then.
    if (Instance == this) Instance = nullptr;
}

void Friends::Update() {
    if (!engine::App::Get().input().GetKeyDown(engine::Key::Escape)) return;
    // The topmost open panel closes (each close is ignored while something animates), else the screen.
    GameObject* top = nullptr;
    // The panels are siblings on the menu canvas, where a higher index is drawn later and so lies
    // on top. With the profile at index 5 and the requests at index 7, the requests panel is
    // chosen. Closed panels have empty handles and are passed over.
    for (GameObject* panel : {addFriendPanel_.get(), userInfoPanel.get(), waitingFriendListObj.get()})
        if (panel && (!top || panel->siblingIndex() > top->siblingIndex())) top = panel;
    if (!top) {
        // The button object is passed along because BackBtn plays its press animation on it, just
        // as for a click.
        if (GameObject* back = gameObject().FindDeep("BackBtn")) BackBtn(*back);
    } else if (top == addFriendPanel_.get()) {
        CloseAddFriend(*top);
    } else if (top == userInfoPanel.get()) {
        // Within a profile, Escape goes back one step at a time: an active confirmation is
        // cancelled first, and the profile closes only when none is showing.
        GameObject* confirm = top->FindDeep("RemoveConfirm");
        if (confirm && confirm->activeSelf())
            FriendInfoRemoveCancelBtn(*top);
        else
            FriendInfoCloseBtn(*top);
    } else {
        CloseWaitingFriend(*top);
    }
}

void Friends::WireScreenButtons() {
    GameObject& screen = gameObject();
    // The listeners capture a handle instead of `this`, so a press that arrives after the screen
    // is gone does nothing.
    auto self = HandleTo(this);
    social::Wire(screen, "AddFriendBtn", [self] {
        if (self) self->AddFriendBtn();
    });
    social::Wire(screen, "FriendRequestsBtn", [self] {
        if (self) self->FriendRequests();
    });
    // This action also needs the pressed object, so the button is looked up first and a second
    // handle is captured for it.
    if (GameObject* back = screen.FindDeep("BackBtn"))
        social::Wire(screen, "BackBtn", [self, b = back->handle()] {
            if (self && b) self->BackBtn(*b);
        });
}

void Friends::SetWaitingFriendCount() {
    const net::Json* waiting = UserManager::waitingFriends.get();
    GameObject* badge = waitingFriendObj.get();
    // No list and an empty list differ here: null leaves the badge as it was, while an empty
    // array, or a value that is not an array, counts as 0 and hides it.
    if (!waiting || !badge) return;
    size_t count = waiting->is_array() ? waiting->size() : 0;
    badge->SetActive(count > 0);
    if (count == 0) return;
    if (GameObject* label = badge->GetChild(0))
        if (auto* t = label->GetComponent<engine::Text>()) t->text = std::to_string(count);
}

// Redraws the whole list on each call, so it can follow any change without knowing what changed.
// Rows are refilled, never created: with 3 friends and 30 rows, rows 0 to 2 are filled and rows 3
// to 29 are cleared and hidden.
void Friends::ShowFriends() {
    const net::Json* friends = UserManager::acceptedFriends.get();
    size_t count = friends && friends->is_array() ? friends->size() : 0;
    if (title)
        title->text = "ARKADAŞLAR (" + std::to_string(count) + "/" + std::to_string(kFriendLimit) + ")";
    GameObject* content = friendsContent.get();
    // The title is set before this check, so the count is right even when the list element is
    // missing.
    if (!content) return;
    if (count > content->childCount())
        spdlog::warn("friends: {} friends, but the list has {} rows; the rest are not shown", count,
                     content->childCount());
    auto self = HandleTo(this);
    size_t shown = 0;
    for (size_t i = 0; i < content->childCount(); ++i) {
        GameObject& row = *content->GetChild(i);
        auto* button = row.GetComponent<engine::Button>();
        // Rows are reused between redraws. Without this, a click would also run the listeners of
        // friends the row showed earlier.
        if (button) button->RemoveAllListeners();
        if (i >= count) {
            for (const char* label : {"nameText", "teamText", "leagueText", "teamLeagueText", "statusText"})
                social::SetText(row, label, "");
            if (button) button->interactable = false;
            row.SetActive(false);
            continue;
        }
        // Safe to dereference and index: a row gets here only with i < count, and count is above 0
        // only for a non-null array.
        const net::Json& record = (*friends)[i];
        social::SetText(row, "nameText", TextOr(record, "name", ""));
        // The team is text in the record, while the leagues are numbers. A missing team and the
        // text "-1" both end up as "-".
        std::string team = TextOr(record, "team", "-1");
        social::SetText(row, "teamText", team == "-1" ? "-" : team);
        // A missing league counts as league 0 here, unlike the team league, where it counts as -1
        // and shows "-".
        social::SetText(row, "leagueText", Constants::LeagueName(net::GetInt(record, "league").value_or(0)));
        social::SetText(row, "teamLeagueText", LeagueLabel(record, "teamLeague"));
        // A missing status becomes -1 and fails the range check below, which keeps the index
        // inside both three-entry tables.
        int status = net::GetInt(record, "status").value_or(-1);
        if (status >= 0 && status <= 2) {
            const StatusLook& look = kStatusLooks[status];
            if (engine::Text* t = social::TextIn(row, "statusText")) {
                t->text = look.text;
                t->color = look.color;
            }
            // The order must match kStatusLooks, since one number indexes both: status 2 gives
            // "OYUNDA" together with inMatchSprite. A null sprite leaves the dot's picture
            // unchanged.
            const engine::Sprite* dots[] = {offlineSprite, onlineSprite, inMatchSprite};
            if (engine::Image* dot = social::ImageIn(row, "statusIcon"); dot && dots[status])
                dot->sprite = dots[status];
        }
        std::int32_t id = net::GetInt(record, "id").value_or(0);
        if (button) {
            button->interactable = true;
            // The id is captured by value. A reference to the record, or the row's index, could
            // point at something else once the list has changed.
            button->AddListener([self, id] {
                if (self) self->FriendInfoBtn(id);
            });
        }
        row.SetActive(true);
        ++shown;
    }
    // The height follows the filled rows, so the scroll range ends at the last friend: 3 rows give
    // 3 * 104 = 312 units, and none gives 0.
    content->rect.sizeDelta.y = static_cast<float>(shown) * kRowPitch;
    social::SetShown(gameObject(), "noFriendsText", count == 0);
}

void Friends::BackBtn(GameObject& btn) {
    if (AnimationRunning()) return;
    // The callback captures nothing and reads Menu::Instance only when it runs, so it does not
    // depend on this screen still being there.
    PressAnimation(btn, [] {
        if (Menu::Instance) Menu::Instance->OpenScreen(Menu::kMain);
    });
}

// Falls back to the screen's own parent when there is no menu or its canvas is gone. OpenPanel
// checks the result for null.
GameObject* Friends::MenuCanvas() {
    if (Menu::Instance && Menu::Instance->canvas) return Menu::Instance->canvas.get();
    return gameObject().parent();
}

// The returned root exists at once, but its buttons are usually wired later, when `onOpen` runs.
// Callers must not rely on that wiring straight after the call.
GameObject* Friends::OpenPanel(const std::string& templateName, const std::string& name,
                               std::function<void(GameObject&)> onOpen) {
    GameObject* canvas = MenuCanvas();
    GameObject* root = canvas ? engine::templates::Instantiate(templateName, *canvas) : nullptr;
    if (!root) {
        spdlog::error("friends: the panel \"{}\" could not be opened", templateName);
        return nullptr;
    }
    root->SetName(name);
    GameObject* background = root->Find("Background");
    GameObject* panel = root->Find("Panel");
    // Without both parts there is nothing to animate, so the panel counts as open and `onOpen`
    // runs before this method returns.
    if (!background || !panel) {
        onOpen(*root);
        return root;
    }
    // Fade the dimming background in, then spring the panel open; its buttons work only once it is open.
    engine::popup::Open(*root, *background, *panel,
                        [self = HandleTo(this), target = root->handle(), onOpen = std::move(onOpen)] {
                            if (self && target) onOpen(*target);
                        });
    return root;
}

// Counterpart of OpenPanel. With both parts present the popup code plays the closing animation and
// destroys the root itself; otherwise the root is destroyed here. Either way the caller gives the
// panel up.
void Friends::ClosePanel(GameObject& root) {
    GameObject* background = root.Find("Background");
    GameObject* panel = root.Find("Panel");
    if (background && panel)
        engine::popup::CloseAndDestroy(root, *background, *panel);
    else
        GameObject::Destroy(root);
}

void Friends::Register() {
    using engine::templates::DeclareElements;
    using engine::templates::InTemplate;
    engine::templates::RegisterComponent(
        "Friends", [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& f = o.AddComponent<Friends>();
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            // The sprite references are read in order, and the first one that fails makes the
            // factory return null.
            if (!rd.SpriteRef("winSprite", f.winSprite) || !rd.SpriteRef("loseSprite", f.loseSprite) ||
                !rd.SpriteRef("offlineSprite", f.offlineSprite) ||
                !rd.SpriteRef("onlineSprite", f.onlineSprite) ||
                !rd.SpriteRef("inMatchSprite", f.inMatchSprite))
                return nullptr;
            // These elements are optional: a missing one leaves its handle empty, and the drawing
            // methods check for that.
            if (GameObject* badge = o.FindDeep("waitingFriendObj")) f.waitingFriendObj = badge->handle();
            if (GameObject* rows = o.FindDeep("friendsContent")) f.friendsContent = rows->handle();
            if (GameObject* t = o.FindDeep("title"))
                f.title = engine::HandleOf(t->GetComponent<engine::Text>());
            return &f;
        });
    // The names must stay equal to the strings used in the look-ups, and the part after the colon
    // is the kind of component expected there.
    DeclareElements("Friends", {"title:text", "waitingFriendObj", "waitingFriendObj/*:text", "friendsContent",
                                "noFriendsText", "BackBtn:button", "AddFriendBtn:button",
                                "FriendRequestsBtn:button", "friendsContent/*:button"});
    DeclareElements("Friends", {"friendsContent/*/nameText:text", "friendsContent/*/teamText:text",
                                "friendsContent/*/leagueText:text", "friendsContent/*/teamLeagueText:text",
                                "friendsContent/*/statusText:text", "friendsContent/*/statusIcon:image"});
    // The names with a slash are the two parts that OpenPanel and ClosePanel look for on the
    // panel's root.
    DeclareElements("Friends", {"/Background:image", "/Panel"}, InTemplate(Constants::ProfileTemplate()));
    DeclareElements("Friends",
                    {"FriendInfoCloseBtn:button",
                     "flag:image",
                     "usernameText:text",
                     "nameSurnameText:text",
                     "FriendInfoRemoveAskBtn:button",
                     "leagueIcon:image",
                     "leagueText:text",
                     "results/Indicators/*:image",
                     "winsText:text",
                     "lossesText:text",
                     "winRateText:text",
                     "teamIcon:image",
                     "teamNameText:text",
                     "teamResults/Indicators/*:image",
                     "teamWinsText:text",
                     "teamLossesText:text",
                     "teamWinRateText:text",
                     "RemoveConfirm",
                     "removeConfirmText:text",
                     "FriendInfoRemoveBtn:button",
                     "FriendInfoRemoveCancelBtn:button"},
                    InTemplate(Constants::ProfileTemplate()));
    DeclareElements("Friends",
                    {"/Background:image", "/Panel", "CloseAddFriendBtn:button", "friendUsername:input",
                     "AddFriendSendBtn:button"},
                    InTemplate(Constants::FriendAddTemplate()));
    DeclareElements("Friends",
                    {"/Background:image", "/Panel", "CloseWaitingFriendBtn:button", "emptyText:text",
                     "List:scroll", "List/Content"},
                    InTemplate(Constants::FriendWaitingTemplate()));
    DeclareElements("Friends",
                    {"nameText:text", "FriendReqeustAcceptBtn:button", "FriendRequestDeclineBtn:button"},
                    InTemplate(Constants::FriendWaitingUserTemplate()));
}
