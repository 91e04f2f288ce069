/*
 * Runs a screen of three tabbed panels: the user's or team's own league table, a browser of all
 * leagues, and a gift. Awake finds the elements and attaches the button actions; Start reads the
 * mode, user or team leagues, from the object's name and loads what the open panel needs. Tables
 * are asked for through SocketManager, and the answers arrive later as calls to SetMyLeaderboard
 * or SetListSelectedLeague on the shared Instance. Elements are held as handles that are tested
 * before use, so an absent one is skipped.
 */
#include "Leagues.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "LeagueBrowserButtons.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PropertyReader.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"
#include "play/LeagueTable.h"

using engine::GameObject;

Leagues* Leagues::Instance = nullptr;

namespace {

const net::Json* User() {
    return UserManager::user.get();
}

// A missing root, object or component all end as nullptr given to HandleOf, so lookups below an
// absent panel need no checks of their own.
template <class T>
engine::Handle<T> PartOf(GameObject* root, std::string_view path) {
    GameObject* o = root ? root->Find(path) : nullptr;
    return engine::HandleOf(o ? o->GetComponent<T>() : nullptr);
}

engine::Handle<GameObject> ObjectAt(GameObject* root, std::string_view path) {
    GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->handle() : engine::Handle<GameObject>();
}

void SetText(engine::Handle<engine::Text>& label, const char* text) {
    if (label) label->text = text;
}

// An anchored y of 0 shows the content's top edge, as in ScrollRect. Without this a new table
// would open at the offset the previous one was scrolled to.
void ScrollToTop(GameObject& content) {
    content.rect.anchoredPosition.y = 0.0f;
}

// Walks the tree depth first, a child before its own children. `o` itself is not visited, but
// inactive children are, so buttons in league groups that are hidden at the time get wired too.
template <class T>
void ForEachBelow(GameObject& o, const std::function<void(T&)>& visit) {
    for (auto& child : o.children()) {
        if (auto* c = child->GetComponent<T>()) visit(*c);
        ForEachBelow<T>(*child, visit);
    }
}

}  // namespace

void Leagues::Awake() {
    // A screen being replaced in this same frame is marked for destruction but not gone yet: it is not live.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    // The order matters: WireButtons walks groupList_, which FindElements fills.
    FindElements();
    WireButtons();
}

void Leagues::OnDestroy() {
    // A newer screen may have taken Instance over already, and its pointer must survive the end of
    // this one.
    if (Instance == this) Instance = nullptr;
}

void Leagues::FindElements() {
    GameObject& o = gameObject();
    // Both name arrays follow the order of the Panel values, since panels_ is indexed by kMine,
    // kAll and kGift. A new panel needs its name at the same position in each.
    static constexpr std::array<const char*, kPanelCount> kPanelNames = {"MyLeaguePanel", "AllLeaguePanel",
                                                                         "GiftPanel"};
    static constexpr std::array<const char*, kPanelCount> kTabNames = {"MyLeagueBtn", "AllLeagueBtn",
                                                                       "GiftBtn"};
    for (size_t i = 0; i < kPanelCount; ++i) {
        panels_[i].panel = ObjectAt(&o, kPanelNames[i]);
        GameObject* tab = o.FindDeep(kTabNames[i]);
        panels_[i].tab = engine::HandleOf(tab ? tab->GetComponent<engine::Image>() : nullptr);
    }
    // The panels are resolved first because the remaining paths are relative to them.
    GameObject* mine = panels_[kMine].panel.get();
    myLeagueContent_ = ObjectAt(mine, "Table/Content");
    myLeagueCaption_ = PartOf<engine::Text>(mine, "Columns/nameCaption");
    GameObject* browser = panels_[kAll].panel.get();
    groupList_ = ObjectAt(browser, "Browser/GroupList");
    leagueTable_ = ObjectAt(browser, "Browser/LeagueTable");
    leagueTableContent_ = ObjectAt(browser, "Browser/LeagueTable/Table/Content");
    leagueTableCaption_ = PartOf<engine::Text>(browser, "Browser/LeagueTable/Columns/nameCaption");
    selectedLeagueText_ = PartOf<engine::Text>(browser, "Browser/LeagueTable/selectedLeagueText");
    selectedLeagueIcon_ = PartOf<engine::Image>(browser, "Browser/LeagueTable/selectedLeagueIcon");
    GameObject* gift = panels_[kGift].panel.get();
    giftFrame_ = ObjectAt(gift, "GiftFrame");
    giftImage_ = PartOf<engine::Image>(gift, "GiftFrame/giftImage");
    giftSpinner_ = ObjectAt(gift, "GiftFrame/GiftSpinner");
    giftPlaceholder_ = ObjectAt(gift, "GiftFrame/GiftPlaceholder");
}

void Leagues::WireButtons() {
    GameObject& o = gameObject();
    // Listeners keep handles to the screen and the button rather than raw pointers, and do nothing
    // once either is gone.
    auto self = HandleTo(this);
    auto wire = [&](GameObject* b, std::function<void(Leagues&, GameObject&)> action) {
        auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        button->AddListener([self, target = b->handle(), action] {
            if (self && target) action(*self, *target);
        });
    };
    wire(o.FindDeep("MyLeagueBtn"), [](Leagues& l, GameObject&) { l.MyLeagueBtn(); });
    wire(o.FindDeep("AllLeagueBtn"), [](Leagues& l, GameObject&) { l.AllLeagueBtn(); });
    wire(o.FindDeep("GiftBtn"), [](Leagues& l, GameObject&) { l.GiftBtn(); });
    wire(o.FindDeep("MyLeagueCloseBtn"), [](Leagues& l, GameObject& b) { l.MyLeagueCloseBtn(b); });
    wire(o.FindDeep("AllLeagueCloseBtn"), [](Leagues& l, GameObject& b) { l.AllLeagueCloseBtn(b); });
    wire(o.FindDeep("GiftCloseBtn"), [](Leagues& l, GameObject& b) { l.GiftCloseBtn(b); });
    if (GameObject* groups = groupList_.get()) {
        ForEachBelow<LeagueGroupButton>(*groups, [&](LeagueGroupButton& g) {
            // The number is copied when the button is wired, so changing `group` on the component
            // afterwards has no effect on the press.
            wire(&g.gameObject(), [id = g.group](Leagues& l, GameObject&) { l.AllLeagueChildBtn(id); });
        });
        ForEachBelow<LeagueButton>(*groups, [&](LeagueButton& b) {
            wire(&b.gameObject(), [id = b.league](Leagues& l, GameObject&) { l.AllLeagueChildListBtn(id); });
        });
    }
}

void Leagues::Start() {
    const std::string& name = gameObject().name();
    size_t dash = name.find('-');
    // Takes what follows the first dash: "Leagues-Team" gives "Team", while a plain "Leagues"
    // gives an empty string and falls back to "Play" below.
    whichLeague = dash == std::string::npos ? std::string() : name.substr(dash + 1);
    if (whichLeague != "Play" && whichLeague != "Team") {
        spdlog::warn("leagues: screen \"{}\" names no mode (-Play or -Team); showing user leagues", name);
        whichLeague = "Play";
    }
    // The mode must be settled before the requests below, which pick their user field and their
    // event by it.
    ApplyMode();
    // The opener has chosen the panel; the one showing asks for what it shows.
    if (Showing(kMine)) {
        RequestMyLeague();
        // The panel is active already; this call switches the other two off and gives the tabs
        // their sprites.
        ShowPanel(kMine);
    } else if (Showing(kGift)) {
        DownloadGift();
        ShowPanel(kGift);
    } else {
        // Also the fallback when no panel is active. Nothing is requested here, as the browser
        // asks for a table once a league is pressed.
        ShowPanel(kAll);
    }
}

void Leagues::ApplyMode() {
    // User mode keeps the texts the template came with, so only team mode has anything to replace.
    if (!teamMode()) return;
    // The titles say that these are team leagues; the name captions follow as the tables are filled.
    GameObject& o = gameObject();
    for (auto [path, text] : {std::pair{"MyLeaguePanel/Header/myLeagueTitle", "TAKIM LİGİM"},
                              std::pair{"Tabs/MyLeagueBtn/Label", "TAKIM LİGİM"},
                              std::pair{"AllLeaguePanel/Header/allLeaguesTitle", "TAKIM LİGLERİ"},
                              std::pair{"GiftPanel/Header/giftTitle", "TAKIM ÖDÜLLERİ"}}) {
        GameObject* label = o.Find(path);
        if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr) t->text = text;
    }
}

void Leagues::Update() {
    // The download is polled once a frame and its result is taken out here, so OnGiftDownloaded
    // runs as part of the frame update.
    if (downloadGift.running())
        if (auto result = downloadGift.TakeResult()) OnGiftDownloaded(std::move(*result));
    if (!engine::App::Get().input().GetKeyDown(engine::Key::Escape)) return;
    // Escape is the close button of the panel showing (guarded as a press is).
    GameObject& o = gameObject();
    // At most one branch runs, so one key press acts on one panel. The close methods are called
    // directly, without going through the button's listeners.
    if (Showing(kMine)) {
        if (GameObject* b = o.FindDeep("MyLeagueCloseBtn")) MyLeagueCloseBtn(*b);
    } else if (Showing(kAll)) {
        if (GameObject* b = o.FindDeep("AllLeagueCloseBtn")) AllLeagueCloseBtn(*b);
    } else if (Showing(kGift)) {
        if (GameObject* b = o.FindDeep("GiftCloseBtn")) GiftCloseBtn(*b);
    }
}

bool Leagues::Showing(Panel p) const {
    return panels_[p].panel && panels_[p].panel->activeSelf();
}

// Leaves `p` as the one active panel and marks its tab. For kAll, the browser is activated, the
// other two panels are hidden, and the middle tab gets activeTabSprite while its neighbours get
// tabSprite. A sprite that is not set leaves the tab's picture as it is.
void Leagues::ShowPanel(Panel p) {
    for (size_t i = 0; i < kPanelCount; ++i) {
        if (panels_[i].panel) panels_[i].panel->SetActive(i == static_cast<size_t>(p));
        if (panels_[i].tab) {
            const engine::Sprite* sprite = i == static_cast<size_t>(p) ? activeTabSprite : tabSprite;
            if (sprite) panels_[i].tab->sprite = sprite;
        }
    }
}

// Sends the request and returns; the rows come later through SetMyLeaderboard. The league number
// is read from the user record, "tl" for the team's league and "le" for the user's own, and
// without a number nothing is sent.
void Leagues::RequestMyLeague() {
    SocketManager* sm = SocketManager::Instance;
    const net::Json* user = User();
    if (!sm || !user) {
        spdlog::warn("leagues: no signed-in user; the own league is not asked for");
        return;
    }
    const char* key = teamMode() ? "tl" : "le";
    auto league = net::GetInt(*user, key);
    if (!league) {
        spdlog::warn("leagues: the user record has no numeric \"{}\"; the own league is not asked for", key);
        return;
    }
    if (teamMode()) {
        SetText(myLeagueCaption_, kTeamNameCaption);
        sm->GetTeamLeagues(*league);
    } else {
        sm->GetUserLeagues(*league);
    }
}

// Called by the league handlers with rows already checked to be an array of objects. The first
// rule is the name of the event the rows came from, which differs by mode.
void Leagues::SetMyLeaderboard(const net::Json& rows) {
    if (!myLeagueContent_) return;
    // Missing numbers keep the label's text; rows without a country show their team icon.
    const play::LeagueTableRules rules{teamMode() ? "teamLeagues" : "userLeagues", false, true, teamMode()};
    play::FillLeagueTable(*myLeagueContent_, rows, User(), rules, myRow, otherRow);
    ScrollToTop(*myLeagueContent_);
}

// Swaps the group list for the table. The handlers call this when the answer has rows and show a
// notice when it has none, so for an empty league the group list stays in view.
void Leagues::SetListSelectedLeague(const net::Json& rows) {
    if (groupList_) groupList_->SetActive(false);
    if (leagueTable_) leagueTable_->SetActive(true);
    if (teamMode()) SetText(leagueTableCaption_, kTeamNameCaption);
    if (!leagueTableContent_) return;
    const play::LeagueTableRules rules{teamMode() ? "allTeamLeagues" : "allLeagues", true, true, teamMode()};
    play::FillLeagueTable(*leagueTableContent_, rows, User(), rules, myRow, otherRow);
    ScrollToTop(*leagueTableContent_);
}

void Leagues::MyLeagueBtn() {
    if (teamMode()) {
        const net::Json* user = User();
        auto team = user ? net::GetInt(*user, "t") : std::nullopt;
        // A team number of -1 means no team. The check comes before the request and the panel
        // switch, so the panel that was showing stays.
        if (!team || *team == -1) {
            if (Menu::Instance) Menu::Instance->ShowNotification(kNoTeamText);
            return;
        }
    }
    RequestMyLeague();
    ShowPanel(kMine);
}

void Leagues::AllLeagueBtn() {
    // Back to the group list, at whichever group was showing.
    if (groupList_) groupList_->SetActive(true);
    // Hiding the table matters for the close button, which tells by the group list's state whether
    // a table is open.
    if (leagueTable_) leagueTable_->SetActive(false);
    ShowPanel(kAll);
}

// `id` is a child index in the group list, where child 0 is the top level. With 4 children, 2
// shows the third and hides the others, while 4 is out of range and is only logged. The negative
// test must come first, because the cast would turn -1 into a huge number.
void Leagues::AllLeagueChildBtn(int id) {
    GameObject* groups = groupList_.get();
    if (!groups) return;
    if (id < 0 || static_cast<size_t>(id) >= groups->childCount()) {
        spdlog::warn("leagues: there is no league group {}", id);
        return;
    }
    for (size_t i = 0; i < groups->childCount(); ++i)
        groups->GetChild(i)->SetActive(i == static_cast<size_t>(id));
}

// Asks for the table but leaves the group list showing; the switch happens in
// SetListSelectedLeague when the rows arrive.
void Leagues::AllLeagueChildListBtn(int id) {
    if (SocketManager* sm = SocketManager::Instance) {
        if (teamMode())
            sm->GetAllTeamLeagues(id);
        else
            sm->GetAllLeagues(id);
    }
    // The table's title names the league asked for; the answer fills the rows.
    if (selectedLeagueText_) selectedLeagueText_->text = Constants::LeagueName(id);
    if (selectedLeagueIcon_)
        if (const engine::Sprite* icon = Constants::LeagueIcon(id)) selectedLeagueIcon_->sprite = icon;
}

void Leagues::GiftBtn() {
    ShowPanel(kGift);
    DownloadGift();
}

// Presses are ignored while an animation runs, so a double click cannot leave twice. The callback
// holds a handle, as the screen may be gone by the time it runs.
void Leagues::MyLeagueCloseBtn(GameObject& btn) {
    if (AnimationRunning()) return;
    PressAnimation(btn, [self = HandleTo(this)] {
        if (self) self->Leave();
    });
}

void Leagues::GiftCloseBtn(GameObject& btn) {
    MyLeagueCloseBtn(btn);
}

// Goes back one level per press: from a league's table to the group it was chosen in, from a group
// to the top level, and from the top level out of the screen. Escape takes the same path through
// Update.
void Leagues::AllLeagueCloseBtn(GameObject& btn) {
    // MyLeagueCloseBtn has this guard too, but the two steps back return without reaching it.
    if (AnimationRunning()) return;
    GameObject* groups = groupList_.get();
    // A hidden group list means that a table is open. The group that was active inside the list is
    // untouched, so it reappears.
    if (groups && !groups->activeSelf()) {
        groups->SetActive(true);
        if (leagueTable_) leagueTable_->SetActive(false);
        return;
    }
    // Without a group list, or with an empty one, there is no level to go back to, so `top` stays
    // null and the press leaves the screen.
    GameObject* top = groups && groups->childCount() ? groups->GetChild(0) : nullptr;
    if (!top || top->activeSelf()) {
        MyLeagueCloseBtn(btn);
        return;
    }
    AllLeagueChildBtn(0);
}

// Returns to the screen that matches the mode: team leagues to the team screen, user leagues to
// the play screen.
void Leagues::Leave() {
    if (Menu::Instance) Menu::Instance->OpenScreen(teamMode() ? Menu::kTeam : Menu::kPlay);
}

// Makes the three component types available to templates. Each factory adds its component first
// and then reads the properties into it; a property that cannot be read makes the factory return
// nullptr.
void Leagues::Register() {
    using engine::templates::RegisterComponent;
    RegisterComponent(
        "Leagues", [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& l = o.AddComponent<Leagues>();
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            if (!rd.SpriteRef("myRow", l.myRow) || !rd.SpriteRef("otherRow", l.otherRow) ||
                !rd.SpriteRef("tabSprite", l.tabSprite) ||
                !rd.SpriteRef("activeTabSprite", l.activeTabSprite))
                return nullptr;
            return &l;
        });
    // These paths mirror the ones looked up in FindElements, WireButtons and ApplyMode, so
    // renaming an element means changing it in both places.
    engine::templates::DeclareElements("Leagues",
                                       {"/MyLeaguePanel",
                                        "/AllLeaguePanel",
                                        "/GiftPanel",
                                        "MyLeagueBtn:button",
                                        "AllLeagueBtn:button",
                                        "GiftBtn:button",
                                        "Tabs/MyLeagueBtn/Label:text",
                                        "MyLeagueCloseBtn:button",
                                        "AllLeagueCloseBtn:button",
                                        "GiftCloseBtn:button",
                                        "MyLeaguePanel/Table/Content",
                                        "MyLeaguePanel/Columns/nameCaption:text",
                                        "MyLeaguePanel/Header/myLeagueTitle:text",
                                        "AllLeaguePanel/Header/allLeaguesTitle:text",
                                        "AllLeaguePanel/Browser/GroupList",
                                        "AllLeaguePanel/Browser/LeagueTable",
                                        "AllLeaguePanel/Browser/LeagueTable/Table/Content",
                                        "AllLeaguePanel/Browser/LeagueTable/Columns/nameCaption:text",
                                        "AllLeaguePanel/Browser/LeagueTable/selectedLeagueText:text",
                                        "AllLeaguePanel/Browser/LeagueTable/selectedLeagueIcon:image",
                                        "GiftPanel/Header/giftTitle:text",
                                        "GiftPanel/GiftFrame",
                                        "GiftPanel/GiftFrame/giftImage:image",
                                        "GiftPanel/GiftFrame/GiftSpinner",
                                        "GiftPanel/GiftFrame/GiftPlaceholder"});
    RegisterComponent(
        "LeagueGroupButton",
        [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& g = o.AddComponent<LeagueGroupButton>();
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            // The number read here is the child index that AllLeagueChildBtn receives, so it
            // depends on the order of the groups in the template.
            return rd.Int("group", g.group) ? &g : nullptr;
        });
    engine::templates::DeclareElements("LeagueGroupButton", {".:button"});
    RegisterComponent(
        "LeagueButton",
        [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& b = o.AddComponent<LeagueButton>();
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            return rd.Int("league", b.league) ? &b : nullptr;
        });
    // LeagueButton::Awake fills these two children, and WireButtons needs the button on the object
    // itself.
    engine::templates::DeclareElements("LeagueButton", {".:button", "/Icon:image", "/Label:text"});
}
