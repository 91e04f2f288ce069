/*
 * Runs the play screen: it shows the user's league, coins, tickets and the online count, wires the
 * buttons and handles Escape. OnEnable draws the figures from the user record, and notices redraw
 * them while the screen is showing; a change of figures that arrives at another time can be
 * skipped, since the next OnEnable reads the current record. Register teaches the template system
 * to build the component, filling its sprites from properties and its labels by element name.
 * Labels may be absent, so the drawing methods test their handles first.
 */
#include "Play.h"

#include <spdlog/spdlog.h>

#include "PlayContext.h"
#include "SearchingSpinner.h"
#include "WaitingRoomPopup.h"
#include "connection/ClientNotices.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Notice.h"
#include "engine/PropertyReader.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"

using engine::GameObject;

Play* Play::Instance = nullptr;

namespace {
// A number of the user record as the labels show it ("1500"); a missing or non-numeric value shows "0".
std::string NumberText(const net::Json& record, std::string_view key) {
    return net::BalanceText(record, key);
}
}  // namespace

void Play::Awake() {
    // A screen being replaced in this same frame is marked for destruction but not gone yet: it is not live.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    WireScreenButtons();
    engine::Notice<OnlineCountChanged>::Subscribe(*this, [this](const OnlineCountChanged&) {
        if (Menu::ScreenShowing("Play")) UpdateOnlineCount();
    });
    engine::Notice<CoinsAndTicketsChanged>::Subscribe(*this, [this](const CoinsAndTicketsChanged&) {
        if (Menu::ScreenShowing("Play")) SetCoinAndTicket();
    });
    engine::Notice<OwnRecordChanged>::Subscribe(*this, [this](const OwnRecordChanged&) {
        if (Menu::ScreenShowing("Play")) ShowNewFigures();
    });
    // A lost connection has left the room: the waiting room is back to its first state.
    engine::Notice<ConnectionLost>::Subscribe(*this, [this](const ConnectionLost&) {
        if (Menu::ScreenShowing("Play")) RoomLeft();
    });
}

void Play::OnDestroy() {
    // On a change of screens the new one may have taken Instance before the old one is destroyed;
    // the test keeps the old one from clearing its successor's pointer.
    if (Instance == this) Instance = nullptr;
}

// A name that is not found, or has no Button, is skipped without a message, so the rest of the
// screen still gets wired.
void Play::WireScreenButtons() {
    GameObject& o = gameObject();
    auto self = HandleTo(this);
    auto wire = [&](const char* name, std::function<void(Play&, GameObject&)> action) {
        GameObject* b = o.FindDeep(name);
        auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        auto target = b->handle();
        // The listener holds handles, not references, and tests both at the press: the screen or
        // the button may have been destroyed by then. The action is copied because the parameter
        // ends with this call.
        button->AddListener([self, target, action] {
            if (self && target) action(*self, *target);
        });
    };
    wire("FindMatchBtn", [](Play& p, GameObject&) { p.FindMatchBtn(false); });
    wire("TrainingBtn", [](Play& p, GameObject&) { p.TrainingBtn(); });
    wire("InviteFriendBtn", [](Play& p, GameObject&) { p.InviteFriendBtn(); });
    wire("BackBtn", [](Play& p, GameObject& btn) { p.BackBtn(btn); });
    wire("MyLeagueBtn", [](Play& p, GameObject&) { p.MyLeagueBtn(); });
    wire("AllLeagueBtn", [](Play& p, GameObject&) { p.AllLeagueBtn(); });
    wire("GiftsBtn", [](Play& p, GameObject&) { p.GiftsBtn(); });
}

void Play::OnEnable() {
    if (play::User()) {
        ShowUserLeague();
        SetCoinAndTicket();
    }
    // Enabling the screen resets the mode, so it has to be chosen afterwards: an accepted match
    // invitation opens this screen first and then calls FindMatchBtn(true).
    specialRoom = false;
    UpdateOnlineCount();
}

void Play::ShowUserLeague() {
    const net::Json* user = play::User();
    if (!user) return;
    auto le = net::GetInt(*user, "le");
    // Without "le" no table is requested, yet the name and icon of league 0 are still shown.
    if (le) play::RequestUserLeagues(*le);
    if (league) league->text = play::LeagueName(le.value_or(0));
    if (leagueIcon) {
        // A league without an icon keeps the previous picture. Otherwise the rect takes the
        // sprite's own size, so a 64 by 48 sprite gives a 64 by 48 rect and is not stretched.
        if (const engine::Sprite* icon = play::LeagueIcon(le.value_or(0))) {
            leagueIcon->sprite = icon;
            leagueIcon->gameObject().rect.sizeDelta = {static_cast<float>(icon->width),
                                                       static_cast<float>(icon->height)};
        }
    }
}

void Play::ShowNewFigures() {
    // A league change moves the user to another table, and the points in his own have changed anyway.
    ShowUserLeague();
    // The own slot of a waiting room that holds no room yet shows the record's recent results.
    const net::Json* user = play::User();
    if (!popupScreen || play::Room() || !user) return;
    const std::string* lm = net::GetString(*user, "lm");
    WaitingRoomPopup(popupScreen.get()).ownSlot().DrawResults(lm ? *lm : std::string_view(), resultSprites());
}

// One press closes one layer, from the top: the invite panel, the waiting room, then the screen
// itself. The early returns keep the same press from reaching the next layer.
void Play::Update() {
    if (!engine::App::Get().input().GetKeyDown(engine::Key::Escape)) return;
    if (GameObject* panel = invitePanel()) {
        PrePlayInviteCloseBtn(*panel);  // the invite panel first, then the lobby under it
        return;
    }
    if (popupScreen) {
        // Only what a press could do: while a search runs the close button is hidden and Escape does nothing.
        GameObject* close = popupScreen->FindDeep("FindMatchCloseBtn");
        if (close && close->activeInHierarchy()) FindMatchCloseBtn();
        // Returns even when the close button is hidden; otherwise Escape would go on to BackBtn
        // and leave the screen during a search.
        return;
    }
    if (GameObject* back = gameObject().FindDeep("BackBtn")) BackBtn(*back);
}

void Play::UpdateOnlineCount() {
    if (onlineCountText) onlineCountText->text = std::to_string(play::OnlineCount());
}

void Play::SetCoinAndTicket() {
    const net::Json* user = play::User();
    if (!user) return;
    if (coinText) coinText->text = NumberText(*user, "co");
    if (ticketText) ticketText->text = NumberText(*user, "ti");
}

void Play::TrainingBtn() {
    play::RequestTrainingPlay();
}

void Play::OpenTrainingMode() {
    engine::App::Get().scenes().LoadScene("Offline");
}

void Play::BackBtn(GameObject& btn) {
    // Both the button and Escape come through here, so a second press during the animation cannot
    // start another change of screen. The callback below captures nothing and so does not need
    // this screen to be alive.
    if (AnimationRunning()) return;
    PressAnimation(btn, [] { play::OpenMenuScreen(0); });
}

ResultSprites Play::resultSprites() const {
    return ResultSprites{winSprite, loseSprite, drawSprite};
}

void Play::Register() {
    using engine::templates::RegisterComponent;
    RegisterComponent(
        "Play", [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& p = o.AddComponent<Play>();
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            // The || chain stops at the first sprite reference that fails, and the null result
            // marks the component as not built.
            if (!rd.SpriteRef("winSprite", p.winSprite) || !rd.SpriteRef("loseSprite", p.loseSprite) ||
                !rd.SpriteRef("drawSprite", p.drawSprite) || !rd.SpriteRef("myRow", p.myRow) ||
                !rd.SpriteRef("otherRow", p.otherRow) || !rd.SpriteRef("emptyDisc", p.emptyDisc))
                return nullptr;
            auto text = [&](const char* name) {
                GameObject* t = o.FindDeep(name);
                return engine::HandleOf(t ? t->GetComponent<engine::Text>() : nullptr);
            };
            p.coinText = text("coinText");
            p.ticketText = text("ticketText");
            p.cupText = text("cupText");
            p.league = text("league");
            p.onlineCountText = text("onlineCountText");
            if (GameObject* icon = o.FindDeep("leagueIcon"))
                p.leagueIcon = engine::HandleOf(icon->GetComponent<engine::Image>());
            // Content is looked up inside Leaderboard because the name alone is not unique: the
            // invite list has a Content too.
            if (GameObject* board = o.FindDeep("Leaderboard"))
                if (GameObject* rows = board->Find("Content")) p.content = rows->handle();
            return &p;
        });
    // These names repeat the strings used in the lookups above and in WireScreenButtons; a renamed
    // element has to change in both places.
    engine::templates::DeclareElements(
        "Play", {"coinText:text", "ticketText:text", "cupText?:text", "league:text", "onlineCountText:text",
                 "leagueIcon:image", "Leaderboard/Content", "FindMatchBtn:button", "TrainingBtn:button",
                 "InviteFriendBtn:button", "BackBtn:button", "MyLeagueBtn:button", "AllLeagueBtn:button",
                 "GiftsBtn:button"});
    engine::templates::DeclareElements("Play",
                                       {"FindMatchCloseBtn", "TeammateSlot1/PrePlayInviteBtn:button",
                                        "TeammateSlot2/PrePlayInviteBtn:button"},
                                       engine::templates::InTemplate("PrePlay"));
    engine::templates::DeclareElements(
        "Play",
        {"PrePlayInviteCloseBtn:button", "InviteList:scroll", "InviteList/Content",
         "InviteScrollbar:scrollbar", "InviteList/Content/*/nameText:text",
         "InviteList/Content/*/teamIcon:image", "InviteList/Content/*/teamText:text",
         "InviteList/Content/*/statusText:text", "InviteList/Content/*/statusIcon:image",
         "InviteList/Content/*/PrePlayInviteFriendBtn:button"},
        engine::templates::InTemplate("PrePlayInvite"));
    // Declared for Menu, whose methods build this pop-up, although their code lives with the play
    // screen.
    engine::templates::DeclareElements(
        "Menu",
        {"/Panel", "ShowMatchInviteCloseBtn:button", "NotificationMatchText:text",
         "ShowMatchInviteAcceptBtn:button", "ShowMatchInviteDeclineBtn:button"},
        engine::templates::InTemplate("NotificationMatch"));
    // The three panels that the league buttons switch on and off by name; a panel that Find does
    // not return is passed over there, so that code would not notice a mismatch.
    engine::templates::DeclareElements("Play", {"/MyLeaguePanel", "/AllLeaguePanel", "/GiftPanel"},
                                       engine::templates::InTemplate("Leagues"));
    RegisterComponent(
        "SearchingSpinner",
        [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& s = o.AddComponent<SearchingSpinner>();
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            return rd.SpriteRef("onlyOver", s.onlyOver) ? &s : nullptr;
        });
    // Takes no properties, so unlike the two factories above it has no path that returns null.
    RegisterComponent("WaitingStatus",
                      [](GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
                          return &o.AddComponent<WaitingStatus>();
                      });
    engine::templates::DeclareElements(
        "Play",
        {"StatusPlate:WaitingStatus", "StatusPlate/searchingText:text", "StatusPlate/countdownText:text",
         "Opponents/Opponent0/Disc:image", "Opponents/Opponent0/Name:text", "Opponents/Opponent1/Disc:image",
         "Opponents/Opponent1/Name:text", "Opponents/Opponent2/Disc:image", "Opponents/Opponent2/Name:text"},
        engine::templates::InTemplate("PrePlay"));
}
