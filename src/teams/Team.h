#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "net/Socket.h"

namespace engine {
class GameObject;
class InputField;
struct Sprite;
}  // namespace engine

// The team screen (menu screen 3, template "Team"): create a team, show the user's team, the team list,
// the top 100 of the team leagues, and the badge of users waiting to join the user's own team. Its dialogs
// (the create dialog, the team info panel, the team list) are created on the menu canvas above it; the
// team events' handlers (this folder) fill them only while they are the screen's open dialog.
class Team : public engine::Component {
  public:
    // The live team screen, or nullptr; set when created if none is live, cleared when that one dies.
    static Team* Instance;

    const engine::Sprite* matchWin = nullptr;  // a member's results row: won, lost, drawn
    const engine::Sprite* matchLose = nullptr;
    const engine::Sprite* matchDraw = nullptr;
    const engine::Sprite* joinDimmed = nullptr;         // a dimmed join button's picture (none: unchanged)
    engine::Handle<engine::GameObject> popupScreen;     // the dialog opened last; none once it is gone
    engine::Handle<engine::GameObject> waitingTeamObj;  // the badge; its first child is the count label
    engine::Handle<engine::InputField> teamNameInput;   // the create dialog's name field, once it is open
    int teamIconID = -1;                                // the icon chosen in a create dialog of this screen

    void Awake() override;
    void Update() override;  // Escape: back from a confirmation, closes a dialog, else the close button
    void OnDestroy() override;

    // The badge: users waiting to join, shown only to the owner of the user's team.
    void SetWaitingTeamCount();

    // The screen's buttons.
    void CreateTeamBtn();
    void TeamShow();
    void CloseBtn(engine::GameObject& btn);
    void TeamListBtn();
    void Top100Btn();

    // The create dialog.
    void TeamCreateIconBtn(const std::string& name);
    void TeamCreateConfirmBtn(engine::GameObject& dialog);
    void CreateTeamCloseBtn(engine::GameObject& dialog);

    // The team info panel. LoadTeamInfo fills it from a team record ("teamShow" answer) while it is open.
    void LoadTeamInfo(const net::Json& jo);
    // Removes the member row of user `id` while the panel is open.
    void BanishUser(std::int32_t id);
    // Closes the open team info panel as its close button does.
    void TeamDismiss();
    void TeamShowCloseBtn(engine::GameObject& dialog);
    void TeamShowAcceptBtn(engine::GameObject& row, const std::string& id, engine::GameObject& content);
    void TeamShowDeclineBtn(engine::GameObject& row, const std::string& id, engine::GameObject& content);
    void TeamShowBanishBtn(const std::string& id, engine::GameObject& dialog);
    void TeamDismissBtn(engine::GameObject& dialog);
    void TeamLeaveBtn(engine::GameObject& dialog);
    void TeamNotificationCloseBtn(engine::GameObject& dialog);
    void TeamNotificationYesBtn(engine::GameObject& dialog, const std::string& id);

    // The team list dialog. Load and Found fill it from "teamList" and "teamFind" answers while it is open.
    void TeamListLoad(const net::Json& jo);
    void TeamListFound(const net::Json& jo);
    void TeamListJoinBtn(engine::GameObject& btn, const std::string& id);
    void TeamListFindBtn();
    void TeamListCloseBtn(engine::GameObject& dialog);

    // Registers the "Team" component type for templates, with the elements of its templates.
    static void Register();

  private:
    // The open dialog when it was made from `templateName`, else nullptr.
    engine::GameObject* OpenDialog(const std::string& templateName) const;
    // Creates `templateName` on the menu canvas as the screen's dialog and runs its opening animation;
    // `onOpen` wires its buttons once it has opened (not at all if the screen or dialog is gone by then).
    engine::GameObject* ShowDialog(const std::string& templateName,
                                   void (Team::*onOpen)(engine::GameObject&));
    void WireScreenButtons();
    void WireCreateDialog(engine::GameObject& dialog);
    // The price of a team in the create dialog, from the user record's "tp".
    void ShowPrice(engine::GameObject& dialog, const net::Json& user);
    void WireTeamShow(engine::GameObject& dialog);
    void WireTeamList(engine::GameObject& dialog);
    void ShowIconMarks(engine::GameObject& dialog) const;
    // The team info panel to its confirmation, asking `question` (the text shown); yes sends what
    // `pendingId` names.
    void ToConfirmation(engine::GameObject& dialog, const std::string& question,
                        const std::string& pendingId);
    void AddWaitingRow(engine::GameObject& content, const net::Json& entry);
    void AddMemberRow(engine::GameObject& content, const net::Json& entry, bool owner, std::int32_t me);
    void FillTeamRow(engine::GameObject& row, const net::Json& summary, bool useWaitingList);
    void DimJoinButton(engine::GameObject& btn) const;
};
