// The create dialog: the team's name and icon, checked here before "teamCreate" is sent. The price is the
// server's: the sign-in record's "tp" shows in the dialog, and the server answers with the new balance or
// refuses with a notification.
#include <spdlog/spdlog.h>

#include <charconv>
#include <limits>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"
#include "teams/Team.h"
#include "teams/TeamElements.h"
#include "teams/TeamRules.h"

using engine::GameObject;

void Team::CreateTeamBtn() {
    if (AnimationRunning()) return;
    const net::Json* user = UserManager::user.get();
    if (!user) {
        teams::Notify("pleaseLogin");
        return;
    }
    if (teams::TeamOf(*user) != -1) {
        teams::Notify("youAreInTeam");
        return;
    }
    if (GameObject* dialog = ShowDialog(Constants::TeamCreateTemplate(), &Team::WireCreateDialog))
        ShowPrice(*dialog, *user);
}

void Team::ShowPrice(GameObject& dialog, const net::Json& user) {
    // A server that gives no price (or a price that is no whole number of coins) leaves the general note.
    auto price = teams::IntInRange(user, "tp", 0, std::numeric_limits<std::int32_t>::max());
    if (GameObject* known = teams::Element(dialog, "PriceKnown")) known->SetActive(price.has_value());
    if (GameObject* unknown = teams::Element(dialog, "PriceUnknown")) unknown->SetActive(!price);
    if (price) teams::SetLabel(dialog, "teamPriceText", std::to_string(*price) + " ALTIN");
}

// Runs after the opening animation. The actions hold handles to screen and dialog, since either
// may be gone when they fire.
void Team::WireCreateDialog(GameObject& dialog) {
    auto self = HandleTo(this);
    auto d = dialog.handle();
    teams::Wire(dialog, "CreateTeamCloseBtn", [self, d] {
        if (self && d) self->CreateTeamCloseBtn(*d);
    });
    // Shared by the confirm button and the name field's submit, so both go through the same
    // checks.
    auto confirm = [self, d] {
        if (self && d) self->TeamCreateConfirmBtn(*d);
    };
    teams::Wire(dialog, "TeamCreateConfirmBtn", confirm);
    GameObject* field = teams::Element(dialog, "teamNameInput");
    // Stays empty when the field is missing; confirming then checks an empty name.
    teamNameInput = engine::HandleOf(field ? field->GetComponent<engine::InputField>() : nullptr);
    if (teamNameInput) teamNameInput->onSubmit = confirm;
    if (GameObject* grid = teams::Element(dialog, "TeamIconGrid"))
        for (const auto& icon : grid->children())
            teams::Wire(*icon, [self, name = icon->name()] {
                if (self) self->TeamCreateIconBtn(name);
            });
    // A choice made in an earlier dialog of this screen still counts, so it shows.
    ShowIconMarks(dialog);
}

void Team::TeamCreateIconBtn(const std::string& name) {
    int icon = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), icon);
    // The whole name must be a number in range. "7" gives 7 if there are more than seven icons;
    // "7a" parses as 7 but stops before the end and is refused, and an empty name fails to parse.
    if (ec != std::errc() || end != name.data() + name.size() || icon < 0 ||
        icon >= Constants::kTeamIconCount) {
        spdlog::warn("team screen: icon button \"{}\" names no team icon", name);
        return;
    }
    teamIconID = icon;
    if (GameObject* dialog = OpenDialog(Constants::TeamCreateTemplate())) ShowIconMarks(*dialog);
}

// Marks by position, while the choice comes from the button's name, so the grid's children must be
// in number order: icon "3" has to be the fourth child. With -1 no position matches and all marks
// are off.
void Team::ShowIconMarks(GameObject& dialog) const {
    GameObject* grid = dialog.FindDeep("TeamIconGrid");
    if (!grid) return;
    for (size_t k = 0; k < grid->childCount(); ++k)
        if (GameObject* mark = grid->GetChild(k)->GetChild(0))
            mark->SetActive(static_cast<int>(k) == teamIconID);
}

// Checks the name before the icon, so one problem is reported at a time and the dialog stays open
// for correction.
void Team::TeamCreateConfirmBtn(GameObject& dialog) {
    std::string name = teamNameInput ? teamNameInput->text() : std::string();
    if (std::string_view error = teams::TeamNameError(name); !error.empty()) {
        teams::Notify(error);
        return;
    }
    if (teamIconID == -1) {
        teams::Notify("pleaseSelectTeamIcon");
        return;
    }
    if (SocketManager::Instance) SocketManager::Instance->TeamCreate(name, teamIconID);
    // The dialog goes at once, without a closing animation or waiting for the answer, which
    // SocketManager::OnTeamCreate handles.
    GameObject::Destroy(dialog);
}

void Team::CreateTeamCloseBtn(GameObject& dialog) {
    teams::CloseDialog(dialog);
}
