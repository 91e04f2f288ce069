// The team list dialog: the teams the server lists, the search of one team by its name, the join
// requests; and the top 100 button, which opens the leagues screen in its team mode.
#include <spdlog/spdlog.h>

#include <charconv>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "net/Json.h"
#include "teams/Team.h"
#include "teams/TeamElements.h"
#include "teams/TeamRules.h"

using engine::GameObject;

namespace {
// The leagues screen's three panels, in order: the own league, all leagues, the rewards.
constexpr const char* kLeaguePanels[] = {"MyLeaguePanel", "AllLeaguePanel", "GiftPanel"};

// Shares its name with the info panel's helper, which the unnamed namespace keeps apart; this one
// looks in "TeamList". Null when either object is missing, so callers check it.
GameObject* ListContent(GameObject& dialog) {
    GameObject* list = teams::Element(dialog, "TeamList");
    return list ? list->Find("Content") : nullptr;
}
}  // namespace

// The dialog is opened before the request is sent, because TeamListLoad drops an answer that finds
// no open dialog.
void Team::TeamListBtn() {
    if (!ShowDialog(Constants::TeamJoinTemplate(), &Team::WireTeamList)) return;
    if (SocketManager::Instance) SocketManager::Instance->TeamList();
}

void Team::WireTeamList(GameObject& dialog) {
    auto self = HandleTo(this);
    teams::Wire(dialog, "TeamListCloseBtn", [self, d = dialog.handle()] {
        if (self && d) self->TeamListCloseBtn(*d);
    });
    // One callback serves both the find button and the submit of the text field, so both pass the
    // same name check.
    auto find = [self] {
        if (self) self->TeamListFindBtn();
    };
    teams::Wire(dialog, "TeamListFindBtn", find);
    if (GameObject* field = teams::Element(dialog, "teamFindInput"))
        if (auto* input = field->GetComponent<engine::InputField>()) input->onSubmit = find;
}

void Team::TeamListCloseBtn(GameObject& dialog) {
    teams::CloseDialog(dialog);
}

// Fills the rows the dialog already has and creates none. With 12 teams and 50 rows, the first 12
// are shown and filled, the other 38 are hidden, and the content becomes 117 * 12 - 1 = 1403 high.
void Team::TeamListLoad(const net::Json& jo) {
    GameObject* dialog = OpenDialog(Constants::TeamJoinTemplate());
    GameObject* content = dialog ? ListContent(*dialog) : nullptr;
    if (!content || !jo.is_array()) return;
    size_t shown = std::min(jo.size(), content->childCount());
    if (shown < jo.size())
        spdlog::warn("server event \"teamList\": {} teams, the list has {} rows; the rest are not shown",
                     jo.size(), content->childCount());
    for (size_t k = 0; k < content->childCount(); ++k) {
        GameObject& row = *content->GetChild(k);
        row.SetActive(k < shown);
        if (k >= shown) continue;
        const net::Json& summary = jo[k];
        auto id = net::GetInt(summary, "id");
        row.SetName(id ? std::to_string(*id) : std::string());
        FillTeamRow(row, summary, true);
    }
    content->rect.sizeDelta.y = teams::TeamListHeight(static_cast<int>(shown));
}

void Team::TeamListFound(const net::Json& jo) {
    GameObject* dialog = OpenDialog(Constants::TeamJoinTemplate());
    if (!dialog || !jo.is_object()) return;
    // One search a dialog: the bar stays hidden from now on, a later answer takes the card over.
    if (GameObject* bar = teams::Element(*dialog, "SearchBar")) bar->SetActive(false);
    GameObject* card = teams::Element(*dialog, "SearchResult");
    if (!card) return;
    card->SetActive(true);
    // With false, a waiting list in the answer is not consulted, so the card's button depends on
    // the user's own team alone.
    FillTeamRow(*card, jo, false);
}

void Team::FillTeamRow(GameObject& row, const net::Json& summary, bool useWaitingList) {
    if (GameObject* icon = teams::Element(row, "teamIcon")) {
        auto number = teams::IntInRange(summary, "i", 0, Constants::kTeamIconCount - 1);
        icon->SetActive(number.has_value());
        if (auto* image = icon->GetComponent<engine::Image>(); image && number)
            image->sprite = Constants::TeamIcon(*number);
    }
    const std::string* name = net::GetString(summary, "n");
    teams::SetLabel(row, "teamName", name ? *name : std::string());
    const std::string* members = net::GetString(summary, "m");
    // "m" is read as a comma list, not as a number: "12,345," counts 2 and shows "2/30". Without
    // it the count is 0.
    int count = members ? CommaListCount(*members) : 0;
    teams::SetLabel(row, "memberCount", std::to_string(count) + "/" + std::to_string(teams::kTeamSize));
    bool full = teams::IsFull(count);
    if (GameObject* marker = teams::Element(row, "FullMarker")) marker->SetActive(full);
    auto league = teams::IntInRange(summary, "l", 1, Constants::kLeagueCount);
    teams::SetLabel(row, "leagueName", league ? Constants::LeagueName(*league) : std::string());

    GameObject* join = teams::Element(row, "TeamListJoinBtn");
    if (!join) return;
    join->SetActive(!full);
    auto* button = join->GetComponent<engine::Button>();
    const net::Json* user = UserManager::user.get();
    auto id = net::GetInt(summary, "id");
    // Starts as dimmed, so a missing user record or team id never leaves a usable button.
    teams::JoinButton state = teams::JoinButton::Dimmed;
    if (user && id) {
        // A "w" that is not a string is treated like an absent one, which leaves the decision to
        // the user's team.
        const net::Json* waiting = useWaitingList && summary.contains("w") ? &summary["w"] : nullptr;
        state = teams::JoinButtonFor(
            *user, waiting && waiting->is_string() ? &waiting->get_ref<const std::string&>() : nullptr);
    }
    // a dimmed button stays so for the life of the dialog
    if (state == teams::JoinButton::Dimmed || !button || !button->interactable) {
        DimJoinButton(*join);
        return;
    }
    // `id` holds a value here, because the state becomes Usable only in the branch above, which
    // requires one.
    teams::Wire(*join, [self = HandleTo(this), b = join->handle(), idText = std::to_string(*id)] {
        if (self && b) self->TeamListJoinBtn(*b, idText);
    });
}

// Besides the look, this clears `interactable`, which FillTeamRow reads later to keep the button
// dimmed when the row is filled again. The sprite changes only if joinDimmed is set.
void Team::DimJoinButton(GameObject& btn) const {
    if (auto* button = btn.GetComponent<engine::Button>()) {
        button->interactable = false;
        button->RemoveAllListeners();
    }
    if (auto* image = btn.GetComponent<engine::Image>(); image && joinDimmed) image->sprite = joinDimmed;
    if (GameObject* label = btn.GetChild(0))
        if (auto* text = label->GetComponent<engine::Text>()) text->color = {1.0f, 1.0f, 1.0f, 0.5f};
}

void Team::TeamListJoinBtn(GameObject& btn, const std::string& id) {
    const net::Json* user = UserManager::user.get();
    // Checked again on the press, since the user record may have changed after the row was filled.
    if (!user || teams::TeamOf(*user) != -1) return;
    // Dimmed on the press and not on the server's answer, so a second press cannot send the
    // request again.
    DimJoinButton(btn);
    std::int32_t team = 0;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), team);
    // An empty id ends here too, as from_chars reports an error when it finds no digits; "12x"
    // fails because `end` stops at the x.
    if (ec != std::errc() || end != id.data() + id.size()) {
        spdlog::warn("team screen: join button for \"{}\" names no team; nothing is sent", id);
        return;
    }
    if (SocketManager::Instance) SocketManager::Instance->TeamListJoin(team);
}

// Reads the field at the moment of the press. A name of two characters brings up the
// "teamNameMin3Character" notification and is not sent; an accepted name goes out as typed.
void Team::TeamListFindBtn() {
    GameObject* dialog = OpenDialog(Constants::TeamJoinTemplate());
    GameObject* field = dialog ? teams::Element(*dialog, "teamFindInput") : nullptr;
    auto* input = field ? field->GetComponent<engine::InputField>() : nullptr;
    if (!input) return;
    const std::string& name = input->text();
    if (std::string_view error = teams::TeamNameError(name); !error.empty()) {
        teams::Notify(error);
        return;
    }
    if (SocketManager::Instance) SocketManager::Instance->TeamFind(name);
}

// A user in a team starts on the own league's panel, anyone else, signed out included, on the
// panel of all leagues.
void Team::Top100Btn() {
    if (!Menu::Instance) return;
    const net::Json* user = UserManager::user.get();
    bool inTeam = user && teams::TeamOf(*user) != -1;
    GameObject* screen = Menu::Instance->OpenScreen(Menu::kLeagues);
    if (!screen) return;
    // The leagues screen reads its mode from the part of its name after the first "-" on its first frame.
    screen->SetName(screen->name() + "-Team");
    const char* shown = inTeam ? kLeaguePanels[0] : kLeaguePanels[1];
    // `name == shown` compares pointers, not text; it works because `shown` is taken from
    // kLeaguePanels itself. A separate literal with the same letters might not match.
    for (const char* name : kLeaguePanels)
        if (GameObject* panel = screen->FindDeep(name)) panel->SetActive(name == shown);
}
