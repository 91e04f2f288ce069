// The team info panel: the team record of a "teamShow" answer, the owner's waiting users and the members
// with their recent results, and the changes the owner and the members make there, each behind its
// confirmation.
#include <spdlog/spdlog.h>

#include <array>
#include <charconv>
#include <utility>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"
#include "teams/Team.h"
#include "teams/TeamElements.h"
#include "teams/TeamRules.h"

using engine::GameObject;

namespace {
constexpr std::string_view kBanishQuestion = "areYouSureForBanishUser?";
// QuestionText turns these codes into the shown question by exact match, so the odd spelling and
// letter case are harmless as long as both sides use the constants.
constexpr std::string_view kDismissQuestion = "areYouSureforDismissTeam?";
constexpr std::string_view kLeaveQuestion = "areYouSureforLeaveTeam?";
// It travels in the same string as a user id, and as a number it would parse, so
// TeamNotificationYesBtn has to compare with it before it tries IdOf.
constexpr std::string_view kLeaveMarker = "-5";  // the pending id of the leave flow
constexpr size_t kMaxRows = 100;                 // rows of one list at most; the server sends at most 80
constexpr float kResultsWithBanish = -300.0f;    // anchored x of a member's results row
constexpr float kResultsWithoutBanish = -30.0f;

// The Turkish question the confirmation shows for each flow; a banishment names the player when his row
// has a name.
std::string QuestionText(std::string_view question, const std::string& player) {
    // Only a banishment with a known name gets this form. With an empty name the general banish
    // question from the table below is used.
    if (question == kBanishQuestion && !player.empty())
        return player + " ADLI OYUNCUYU TAKIMDAN ÇIKARMAK İSTEDİĞİNE EMİN MİSİN?";
    using Entry = std::pair<std::string_view, std::string_view>;
    static constexpr std::array kQuestions = {
        Entry{kBanishQuestion, "BU OYUNCUYU TAKIMDAN ÇIKARMAK İSTEDİĞİNE EMİN MİSİN?"},
        Entry{kDismissQuestion, "TAKIMI DAĞITMAK İSTEDİĞİNE EMİN MİSİN?"},
        Entry{kLeaveQuestion, "TAKIMDAN AYRILMAK İSTEDİĞİNE EMİN MİSİN?"},
    };
    for (const auto& [code, text] : kQuestions)
        if (code == question) return std::string(text);
    // A code outside the table is shown as it stands, so the confirmation never comes up without a
    // text.
    return std::string(question);
}

// The whole text has to be one decimal number that fits 32 bits: "42" gives 42, while "", "42a", "
// 42" and "99999999999" give nullopt. A minus sign is accepted, so "-5" gives -5.
std::optional<std::int32_t> IdOf(std::string_view text) {
    std::int32_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // pointer is compared too. Otherwise "42a" would pass as 42.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// A number the record lacks shows as "0", so the labels are never left with the template's text or
// an earlier value.
std::string WholeNumberText(const net::Json& record, std::string_view key) {
    return std::to_string(net::GetInt(record, key).value_or(0));
}

// The list entries of `key` ("w" or "m") of a team record; an absent or malformed list is empty.
const net::Json& Entries(const net::Json& record, const char* key) {
    // The function returns a reference, so the empty list has to outlive the call. A found list is
    // a reference into the record and is valid only as long as the record is.
    static const net::Json none = net::Json::array();
    if (!record.contains(key)) return none;
    const net::Json& list = record[key];
    if (list.is_array()) return list;
    spdlog::warn("server event \"teamShow\": \"{}\" is {}, not a list; it shows no rows", key,
                 list.type_name());
    return none;
}

GameObject* ListContent(GameObject& dialog) {
    GameObject* list = teams::Element(dialog, "MemberList");
    return list ? list->Find("Content") : nullptr;
}

// Rows 107 high, 20 apart, counting the rows that remain.
void SetListHeight(GameObject& content) {
    // A row handed to GameObject::Destroy can still be among the children, so only the live ones
    // count. Callers therefore destroy or add their rows first and set the height last.
    int rows = 0;
    for (const auto& child : content.children())
        if (!child->destroyed()) ++rows;
    content.rect.sizeDelta.y = teams::MemberListHeight(rows);
}

// Spreads the comma-separated results over the image slots from left to right. "w,,d" shows a win
// in slot 0, hides slot 1 and shows a draw in slot 2; pieces beyond the last slot are dropped. An
// empty text is one empty piece, so it hides slot 0. Slots after the last piece keep the state the
// template gave them.
void ShowResults(GameObject& results, const std::string& lm, const Team& team) {
    size_t slot = 0;
    size_t start = 0;
    while (slot < results.childCount() && start <= lm.size()) {
        size_t comma = lm.find(',', start);
        // Without a further comma the length is npos, which takes the rest of the text. For "w,l"
        // the first piece starts at 0 with length 1, the second at 2 and runs to the end.
        std::string_view piece =
            std::string_view(lm).substr(start, comma == std::string::npos ? comma : comma - start);
        const engine::Sprite* sprite = piece == "w"   ? team.matchWin
                                       : piece == "l" ? team.matchLose
                                       : piece == "d" ? team.matchDraw
                                                      : nullptr;
        GameObject* image = results.GetChild(slot);
        image->SetActive(sprite != nullptr);
        // An unknown or empty piece only hides its image; the sprite is left alone.
        if (auto* i = image->GetComponent<engine::Image>(); i && sprite) i->sprite = sprite;
        ++slot;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}
}  // namespace

void Team::TeamShow() {
    if (AnimationRunning()) return;
    const net::Json* user = UserManager::user.get();
    // The null test comes first because TeamOf needs a record. A signed-out user gets the same
    // notice as one without a team.
    if (!user || teams::TeamOf(*user) == -1) {
        teams::Notify("youAreNotInTeam");
        return;
    }
    // The dialog opens before the request goes out, because LoadTeamInfo drops an answer that
    // finds no open dialog. If the dialog can't be shown, nothing is asked of the server.
    if (!ShowDialog(Constants::TeamShowTemplate(), &Team::WireTeamShow)) return;
    if (SocketManager::Instance) SocketManager::Instance->TeamShow();
}

// Only the close button can be wired this early. Dismiss, leave and the rows' buttons depend on
// who owns the team, which is known once LoadTeamInfo has the answer.
void Team::WireTeamShow(GameObject& dialog) {
    teams::Wire(dialog, "TeamShowCloseBtn", [self = HandleTo(this), d = dialog.handle()] {
        if (self && d) self->TeamShowCloseBtn(*d);
    });
}

void Team::TeamShowCloseBtn(GameObject& dialog) {
    teams::CloseDialog(dialog);
}

// Reached from the server's banish and dismiss events, not from the dismiss button. It sends
// nothing and does nothing when the panel isn't open.
void Team::TeamDismiss() {
    if (GameObject* dialog = OpenDialog(Constants::TeamShowTemplate())) TeamShowCloseBtn(*dialog);
}

// Fills the open panel from the team record. It can run several times on one dialog, since an
// accept or decline event asks for the team again, so each run sets visibility both ways and
// replaces the old rows.
void Team::LoadTeamInfo(const net::Json& jo) {
    GameObject* dialog = OpenDialog(Constants::TeamShowTemplate());
    if (!dialog || !jo.is_object()) return;
    const net::Json* user = UserManager::user.get();
    auto myId = user ? net::GetInt(*user, "id") : std::nullopt;
    bool signedIn = myId.has_value();
    std::int32_t me = myId.value_or(0);

    if (GameObject* icon = teams::Element(*dialog, "teamIcon")) {
        // Icons count from 0 and leagues, further down, from 1, hence the different ranges. A
        // number outside its range hides the icon.
        auto number = teams::IntInRange(jo, "i", 0, Constants::kTeamIconCount - 1);
        icon->SetActive(number.has_value());
        if (auto* image = icon->GetComponent<engine::Image>(); image && number)
            image->sprite = Constants::TeamIcon(*number);
    }
    const std::string* name = net::GetString(jo, "n");
    teams::SetLabel(*dialog, "teamName", name ? *name : std::string());
    auto league = teams::IntInRange(jo, "l", 1, Constants::kLeagueCount);
    if (GameObject* icon = teams::Element(*dialog, "leagueIcon")) {
        const engine::Sprite* sprite = league ? Constants::LeagueIcon(*league) : nullptr;
        icon->SetActive(sprite != nullptr);
        if (auto* image = icon->GetComponent<engine::Image>(); image && sprite) {
            image->sprite = sprite;
            // The size follows the sprite so that leagues with different proportions aren't
            // stretched: a sprite 130 wide is shown 100 wide.
            icon->rect.sizeDelta = {static_cast<float>(sprite->width) / 1.3f,
                                    static_cast<float>(sprite->height) / 1.3f};
        }
    }
    teams::SetLabel(*dialog, "leagueName", league ? Constants::LeagueName(*league) : std::string());

    // The signedIn test matters because `me` falls back to 0 when there is no id, and a record
    // with owner 0 would otherwise match.
    bool owner = signedIn && net::GetInt(jo, "o") == me;
    auto self = HandleTo(this);
    auto d = dialog->handle();
    if (GameObject* dismiss = teams::Element(*dialog, "TeamDismissBtn")) {
        dismiss->SetActive(owner);
        if (owner)
            teams::Wire(*dismiss, [self, d] {
                if (self && d) self->TeamDismissBtn(*d);
            });
    }
    if (GameObject* leave = teams::Element(*dialog, "TeamLeaveBtn")) {
        // Exactly one of dismiss and leave is offered: the owner can dissolve the team, everyone
        // else can leave it.
        leave->SetActive(!owner);
        if (!owner)
            teams::Wire(*leave, [self, d] {
                if (self && d) self->TeamLeaveBtn(*d);
            });
    }
    teams::SetLabel(*dialog, "tgText", WholeNumberText(jo, "tg"));
    for (auto [box, key] :
         {std::pair{"WinsBox", "wi"}, std::pair{"LossesBox", "lo"}, std::pair{"DrawsBox", "dr"}})
        if (GameObject* b = teams::Element(*dialog, box))
            if (engine::Text* value = teams::LabelOf(b->GetChild(1))) value->text = WholeNumberText(jo, key);

    GameObject* content = ListContent(*dialog);
    if (!content) return;
    // The rows of an earlier answer go first, or a refreshed panel would list everyone twice.
    for (const auto& row : content->children()) GameObject::Destroy(row.get());
    size_t rows = 0;
    auto add = [&](const net::Json& entry, bool waiting) {
        // The cap is shared by both lists, and waiting users are added first. With 30 waiting and
        // 80 members, the owner sees all 30 and the first 70 members. An entry skipped for its
        // missing id still uses up a place.
        if (rows == kMaxRows) return;
        if (++rows == kMaxRows)
            spdlog::warn("server event \"teamShow\": more than {} rows; the rest are not shown", kMaxRows);
        if (waiting)
            AddWaitingRow(*content, entry);
        else
            AddMemberRow(*content, entry, owner, me);
    };
    // Join requests are shown to the owner alone, even if the record carries them for someone
    // else.
    if (owner)
        for (const net::Json& entry : Entries(jo, "w")) add(entry, true);
    for (const net::Json& entry : Entries(jo, "m")) add(entry, false);
    SetListHeight(*content);
}

void Team::AddWaitingRow(GameObject& content, const net::Json& entry) {
    auto id = net::GetInt(entry, "id");
    if (!id) {
        spdlog::warn("server event \"teamShow\": a waiting user without a numeric \"id\" is not shown");
        return;
    }
    GameObject* row = engine::templates::Instantiate(Constants::TeamUserWaitingTemplate(), content);
    if (!row) return;
    std::string idText = std::to_string(*id);
    // The id as the row's name is how a row is found again later, so it must stay the plain
    // decimal text.
    row->SetName(idText);
    const std::string* name = net::GetString(entry, "n");
    teams::SetLabel(*row, "nameText", name ? *name : std::string());
    auto self = HandleTo(this);
    auto r = row->handle();
    auto c = content.handle();
    // The handles are checked at the click, since the screen, the row or the list may be gone by
    // then.
    teams::Wire(*row, "TeamShowAcceptBtn", [self, r, c, idText] {
        if (self && r && c) self->TeamShowAcceptBtn(*r, idText, *c);
    });
    teams::Wire(*row, "TeamShowDeclineBtn", [self, r, c, idText] {
        if (self && r && c) self->TeamShowDeclineBtn(*r, idText, *c);
    });
}

void Team::AddMemberRow(GameObject& content, const net::Json& entry, bool owner, std::int32_t me) {
    auto id = net::GetInt(entry, "id");
    if (!id) {
        spdlog::warn("server event \"teamShow\": a member without a numeric \"id\" is not shown");
        return;
    }
    GameObject* row = engine::templates::Instantiate(Constants::TeamUserTemplate(), content);
    if (!row) return;
    std::string idText = std::to_string(*id);
    row->SetName(idText);
    const std::string* name = net::GetString(entry, "n");
    teams::SetLabel(*row, "nameText", name ? *name : std::string());
    // The owner can banish anyone but himself, so his own row has no button.
    bool banish = owner && *id != me;
    if (GameObject* btn = teams::Element(*row, "TeamShowBanishBtn")) {
        btn->SetActive(banish);
        if (banish)
            teams::Wire(*btn, [self = HandleTo(this), d = popupScreen, idText] {
                if (self && d) self->TeamShowBanishBtn(idText, *d);
            });
    }
    if (GameObject* results = teams::Element(*row, "Results")) {
        // A row with the banish button moves its results from -30 to -300, which leaves the button
        // its room.
        results->rect.anchoredPosition.x = banish ? kResultsWithBanish : kResultsWithoutBanish;
        const std::string* lm = net::GetString(entry, "lm");
        ShowResults(*results, lm ? *lm : std::string(), *this);
    }
}

void Team::TeamShowAcceptBtn(GameObject& row, const std::string& id, GameObject& content) {
    // The row goes at once without waiting for the server, and before the height is set, so that
    // it is no longer counted. The server's event later brings a fresh team record that rebuilds
    // the list.
    GameObject::Destroy(row);
    SetListHeight(content);
    if (auto user = IdOf(id); user && SocketManager::Instance) SocketManager::Instance->TeamAccept(*user);
}

void Team::TeamShowDeclineBtn(GameObject& row, const std::string& id, GameObject& content) {
    GameObject::Destroy(row);
    SetListHeight(content);
    if (auto user = IdOf(id); user && SocketManager::Instance) SocketManager::Instance->TeamDecline(*user);
}

// Runs both after the user's own confirmation and on the server's event. Whichever comes second
// finds no live row of that name and merely sets the same height again.
void Team::BanishUser(std::int32_t id) {
    GameObject* dialog = OpenDialog(Constants::TeamShowTemplate());
    GameObject* content = dialog ? ListContent(*dialog) : nullptr;
    if (!content) return;
    std::string name = std::to_string(id);
    for (const auto& row : content->children())
        if (!row->destroyed() && row->name() == name) {
            GameObject::Destroy(row.get());
            break;
        }
    SetListHeight(*content);
}

void Team::TeamShowBanishBtn(const std::string& id, GameObject& dialog) {
    if (AnimationRunning()) return;
    // the member's name as his row shows it
    std::string player;
    // The name is read from the row's label, so nothing beyond the id has to be passed along. If
    // the row or its text is missing, the question comes without a name.
    if (GameObject* content = ListContent(dialog))
        for (const auto& row : content->children())
            if (!row->destroyed() && row->name() == id)
                if (GameObject* label = row->FindDeep("nameText"))
                    if (auto* text = label->GetComponent<engine::Text>()) player = text->text;
    ToConfirmation(dialog, QuestionText(kBanishQuestion, player), id);
}

void Team::TeamDismissBtn(GameObject& dialog) {
    if (AnimationRunning()) return;
    ToConfirmation(dialog, QuestionText(kDismissQuestion, ""), "");
}

void Team::TeamLeaveBtn(GameObject& dialog) {
    if (AnimationRunning()) return;
    ToConfirmation(dialog, QuestionText(kLeaveQuestion, ""), std::string(kLeaveMarker));
}

// Swaps the main panel for the confirmation: one shrinks, the question is set, the other grows,
// and then the buttons are wired. pendingId tells the yes button what was asked: "" dismisses the
// team, kLeaveMarker leaves it, and anything else is the id of the member to banish.
void Team::ToConfirmation(GameObject& dialog, const std::string& question, const std::string& pendingId) {
    GameObject* panel = dialog.Find("Panel");
    GameObject* confirm = dialog.Find("ConfirmPanel");
    if (!panel || !confirm) {
        spdlog::warn("team screen: \"{}\" has no panel and confirmation panel", dialog.name());
        return;
    }
    auto self = HandleTo(this);
    auto d = dialog.handle();
    auto c = confirm->handle();
    engine::Tween::Scale(*panel, {0.0f, 0.0f}, engine::popup::kSeconds)
        .SetEase(engine::Ease::InBack)
        .SetLink(dialog)
        .OnComplete([c, question] {
            // Set between the two tweens, when the main panel has shrunk away and the confirmation
            // hasn't started to grow.
            if (c) teams::SetLabel(*c, "questionText", question);
        })
        .Then(engine::Tween::Scale(*confirm, {1.0f, 1.0f}, engine::popup::kSeconds)
                  .SetEase(engine::Ease::OutBack)
                  .SetLink(dialog))
        .OnComplete([self, d, c, pendingId] {
            if (!self || !d || !c) return;
            auto back = [self, d] {
                if (self && d) self->TeamNotificationCloseBtn(*d);
            };
            teams::Wire(*c, "TeamNotificationCloseBtn", back);
            teams::Wire(*c, "TeamNotificationNoBtn", back);
            // Wired anew each time because the action carries pendingId. Wire removes the earlier
            // action, so a dismissal that was cancelled can't run when a banishment is confirmed
            // next.
            teams::Wire(*c, "TeamNotificationYesBtn", [self, d, pendingId] {
                if (self && d) self->TeamNotificationYesBtn(*d, pendingId);
            });
        });
}

// Serves both the close and the no button: the swap runs backwards and nothing is sent.
void Team::TeamNotificationCloseBtn(GameObject& dialog) {
    if (AnimationRunning()) return;
    GameObject* panel = dialog.Find("Panel");
    GameObject* confirm = dialog.Find("ConfirmPanel");
    if (!panel || !confirm) return;
    engine::Tween::Scale(*confirm, {0.0f, 0.0f}, engine::popup::kSeconds)
        .SetEase(engine::Ease::InBack)
        .SetLink(dialog)
        .Then(engine::Tween::Scale(*panel, {1.0f, 1.0f}, engine::popup::kSeconds)
                  .SetEase(engine::Ease::OutBack)
                  .SetLink(dialog));
}

void Team::TeamNotificationYesBtn(GameObject& dialog, const std::string& id) {
    if (AnimationRunning()) return;
    GameObject* panel = dialog.Find("Panel");
    GameObject* confirm = dialog.Find("ConfirmPanel");
    GameObject* background = dialog.Find("Background");
    // All three parts are checked before any request, so a dialog that couldn't play the ending
    // sends nothing either.
    if (!panel || !confirm || !background) return;
    SocketManager* sm = SocketManager::Instance;
    std::optional<std::int32_t> banished;
    if (id.empty()) {
        if (sm) sm->TeamDismiss();
    } else if (id == kLeaveMarker) {
        if (sm) sm->TeamLeave();
    } else if ((banished = IdOf(id))) {
        if (sm) sm->TeamBanishUser(*banished);
    } else {
        spdlog::warn("team screen: the confirmation names no member (\"{}\"); nothing is sent", id);
        return;
    }
    auto self = HandleTo(this);
    auto d = dialog.handle();
    auto& shrink = engine::Tween::Scale(*confirm, {0.0f, 0.0f}, engine::popup::kSeconds)
                       .SetEase(engine::Ease::InBack)
                       .SetLink(dialog);
    if (!banished) {
        // the team is gone for this user: the whole panel fades and goes
        shrink.Then(engine::Tween::Fade(*background, 0.0f, engine::popup::kSeconds).SetLink(dialog))
            .OnComplete([d] {
                // The dialog is removed here rather than on the server's answer; the leave event
                // only updates the user record.
                if (GameObject* o = d.get()) GameObject::Destroy(o);
            });
        return;
    }
    shrink
        .OnComplete([self, id = *banished] {
            // The row is removed while both panels are shrunk, so the list comes back already
            // without the member.
            if (self) self->BanishUser(id);
        })
        .Then(engine::Tween::Scale(*panel, {1.0f, 1.0f}, engine::popup::kSeconds)
                  .SetEase(engine::Ease::OutBack)
                  .SetLink(dialog));
}
