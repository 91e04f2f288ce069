/*
 * Runs the team screen's buttons, its waiting badge and its dialogs, tracking the dialog opened
 * last in popupScreen. ShowDialog creates a dialog from a template, records its handle and wires
 * it once it has opened. From then on the object's name tells which kind of dialog it is:
 * OpenDialog compares it for callers that want one kind, and Update uses it to send Escape to the
 * matching close method.
 */
#include "teams/Team.h"

#include <spdlog/spdlog.h>

#include "connection/Constants.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PropertyReader.h"
#include "engine/Template.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"
#include "teams/TeamElements.h"

using engine::GameObject;

Team* Team::Instance = nullptr;

void Team::Awake() {
    // A screen being replaced in this same frame is marked for destruction but not gone yet: it is not live.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    teamIconID = -1;
    if (GameObject* badge = gameObject().FindDeep("waitingTeamObj")) waitingTeamObj = badge->handle();
    WireScreenButtons();
    // Has to follow the look-up of the badge above, because it does nothing while the handle is
    // empty.
    SetWaitingTeamCount();
}

void Team::OnDestroy() {
    // A replaced screen is destroyed after the new one has registered itself, so only the current
    // holder clears the pointer.
    if (Instance == this) Instance = nullptr;
    // A dialog lives on the menu canvas; it goes with the screen that opened it.
    if (GameObject* dialog = popupScreen.get()) GameObject::Destroy(dialog);
}

void Team::Update() {
    if (!engine::App::Get().input().GetKeyDown(engine::Key::Escape)) return;
    GameObject* dialog = popupScreen.get();
    if (!dialog) {
        // With no dialog open, Escape acts like a press on the close button, animation included.
        if (GameObject* close = gameObject().FindDeep("CloseBtn")) CloseBtn(*close);
        return;
    }
    // The comparison relies on a dialog keeping its template's name. One that matches none of the
    // three is left open by Escape.
    const std::string& name = dialog->name();
    if (name == Constants::TeamCreateTemplate()) {
        CreateTeamCloseBtn(*dialog);
    } else if (name == Constants::TeamJoinTemplate()) {
        TeamListCloseBtn(*dialog);
    } else if (name == Constants::TeamShowTemplate()) {
        GameObject* confirm = dialog->Find("ConfirmPanel");
        // The confirmation is judged by its scale, not by an active flag, so a half-grown panel
        // needs a threshold: at 0.8 Escape returns from the confirmation, at 0.3 it closes the
        // whole dialog.
        if (confirm && confirm->localScale.x > 0.5f)
            TeamNotificationCloseBtn(*dialog);
        else
            TeamShowCloseBtn(*dialog);
    }
}

void Team::WireScreenButtons() {
    GameObject& o = gameObject();
    auto self = HandleTo(this);
    // The listener outlives this call, so it keeps its own copy of `action` and handles to the
    // screen and the button, both tested at press time. A button that is not found is skipped.
    auto wire = [&](const char* name, std::function<void(Team&, GameObject&)> action) {
        GameObject* b = teams::Element(o, name);
        if (!b) return;
        teams::Wire(*b, [self, target = b->handle(), action] {
            if (self && target) action(*self, *target);
        });
    };
    wire("CreateTeamBtn", [](Team& t, GameObject&) { t.CreateTeamBtn(); });
    wire("TeamShowBtn", [](Team& t, GameObject&) { t.TeamShow(); });
    wire("TeamListBtn", [](Team& t, GameObject&) { t.TeamListBtn(); });
    wire("Top100Btn", [](Team& t, GameObject&) { t.Top100Btn(); });
    wire("CloseBtn", [](Team& t, GameObject& btn) { t.CloseBtn(btn); });
}

void Team::SetWaitingTeamCount() {
    GameObject* badge = waitingTeamObj.get();
    if (!badge) return;
    // With no user record the count is 0, so the badge is hidden instead of keeping an old number.
    int count = UserManager::user ? WaitingTeamCount(*UserManager::user) : 0;
    badge->SetActive(count > 0);
    if (count > 0)
        if (engine::Text* label = teams::LabelOf(badge->GetChild(0))) label->text = std::to_string(count);
}

void Team::CloseBtn(GameObject& btn) {
    if (AnimationRunning()) return;
    // The screen changes from the animation's callback, which looks the menu up again and uses
    // nothing of this object.
    PressAnimation(btn, [] {
        if (Menu::Instance) Menu::Instance->OpenScreen(Menu::kMain);
    });
}

GameObject* Team::OpenDialog(const std::string& templateName) const {
    GameObject* dialog = popupScreen.get();
    // An empty handle and a dialog of another kind both give null, so a caller only gets a dialog
    // it knows how to fill.
    return dialog && dialog->name() == templateName ? dialog : nullptr;
}

GameObject* Team::ShowDialog(const std::string& templateName, void (Team::*onOpen)(GameObject&)) {
    // Without a canvas popupScreen keeps its value and the caller gets null.
    if (!Menu::Instance || !Menu::Instance->canvas) return nullptr;
    GameObject* dialog = engine::templates::Instantiate(templateName, *Menu::Instance->canvas);
    if (!dialog) return nullptr;
    // Recorded before the animation starts, so Escape and OpenDialog already see the dialog while
    // it is opening and its buttons are not wired yet.
    popupScreen = dialog->handle();
    auto opened = [self = HandleTo(this), d = dialog->handle(), onOpen] {
        if (self && d) ((*self).*onOpen)(*d);
    };
    GameObject* background = dialog->Find("Background");
    GameObject* panel = dialog->Find("Panel");
    // A dialog without both parts is not animated; `opened` then runs before this method returns.
    if (background && panel)
        engine::popup::Open(*dialog, *background, *panel, opened);
    else
        opened();
    return dialog;
}

void Team::Register() {
    using engine::templates::DeclareElements;
    using engine::templates::InTemplate;
    engine::templates::RegisterComponent(
        "Team", [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& t = o.AddComponent<Team>();
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            // Only the sprites are set here, since Awake looks the badge up itself. The first
            // reference that fails makes the factory return null.
            if (!rd.SpriteRef("matchWin", t.matchWin) || !rd.SpriteRef("matchLose", t.matchLose) ||
                !rd.SpriteRef("matchDraw", t.matchDraw) || !rd.SpriteRef("joinDimmed", t.joinDimmed))
                return nullptr;
            return &t;
        });
    // These are the names that WireScreenButtons and Awake look up; a name changed in one place
    // must change in the other.
    DeclareElements("Team",
                    {"CreateTeamBtn:button", "TeamShowBtn:button", "TeamListBtn:button", "Top100Btn:button",
                     "CloseBtn:button", "waitingTeamObj", "waitingTeamObj/*:text"});
    DeclareElements("Team",
                    {"/Background:image", "/Panel", "CreateTeamCloseBtn:button", "teamNameInput:input",
                     "TeamIconGrid/*:button", "PriceKnown", "PriceUnknown", "teamPriceText:text",
                     "TeamCreateConfirmBtn:button"},
                    InTemplate(Constants::TeamCreateTemplate()));
    // ConfirmPanel stands beside Panel on the dialog's root, where Update looks for it.
    DeclareElements("Team",
                    {"/Background:image", "/Panel", "/ConfirmPanel", "TeamShowCloseBtn:button",
                     "teamIcon:image", "teamName:text", "leagueIcon:image", "leagueName:text",
                     "TeamDismissBtn:button", "TeamLeaveBtn:button", "tgText:text", "WinsBox", "LossesBox",
                     "DrawsBox", "MemberList/Content", "TeamNotificationCloseBtn:button", "questionText:text",
                     "TeamNotificationYesBtn:button", "TeamNotificationNoBtn:button"},
                    InTemplate(Constants::TeamShowTemplate()));
    DeclareElements("Team", {"nameText:text", "Results/*:image", "TeamShowBanishBtn:button"},
                    InTemplate(Constants::TeamUserTemplate()));
    DeclareElements("Team", {"nameText:text", "TeamShowAcceptBtn:button", "TeamShowDeclineBtn:button"},
                    InTemplate(Constants::TeamUserWaitingTemplate()));
    DeclareElements("Team",
                    {"/Background:image", "/Panel", "TeamListCloseBtn:button", "SearchBar",
                     "teamFindInput:input", "TeamListFindBtn:button", "SearchResult", "TeamList/Content/*"},
                    InTemplate(Constants::TeamJoinTemplate()));
    DeclareElements("Team",
                    {"teamIcon:image", "teamName:text", "memberCount:text", "TeamListJoinBtn:button",
                     "TeamListJoinBtn/Label:text", "FullMarker", "leagueName:text"},
                    InTemplate("TeamJoinRow"));
}
