/*
 * Finds the parts of the waiting-room pop-up in its object tree and draws the room's players into
 * them. Parts are looked up from the pop-up's root on each call, most by child position and the
 * status plate and opponents by name, so the template's order and names must match this code. A
 * part that is not found comes back as nullptr. For a redraw the caller runs ResetTeammates before
 * DrawSide, which fills the teammate slots according to their current state, while DrawOpponents
 * sets the shown state of its slots itself.
 */
#include "WaitingRoomPopup.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/Json.h"
#include "net/LogLimiter.h"

using engine::GameObject;

namespace {
constexpr size_t kBackground = 0, kPanel = 1;
// Positions among the panel's children. Teammate slots start at 2 and the cancel button sits at 4,
// so moving a child in the template means changing these too.
constexpr size_t kTitle = 0, kOwnSlot = 1, kFirstTeammate = 2, kCancel = 4, kFind = 5, kClose = 6;
constexpr size_t kOpponents = 3;  // a side holds at most three

// Accepts a null parent and an index past the end, which lets lookups be chained: without a panel,
// every panelChild call gives nullptr.
GameObject* Child(GameObject* o, size_t i) {
    return o && i < o->childCount() ? o->GetChild(i) : nullptr;
}

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

std::string TextField(const net::Json& entry, std::string_view key) {
    const std::string* s = net::GetString(entry, key);
    return s ? *s : std::string();
}
}  // namespace

GameObject* WaitingRoomPopup::background() const {
    return Child(popup_, kBackground);
}

GameObject* WaitingRoomPopup::panel() const {
    return Child(popup_, kPanel);
}

GameObject* WaitingRoomPopup::panelChild(size_t i) const {
    return Child(panel(), i);
}

WaitingRoomSlot WaitingRoomPopup::ownSlot() const {
    return WaitingRoomSlot(panelChild(kOwnSlot));
}

WaitingRoomSlot WaitingRoomPopup::teammateSlot(int i) const {
    // The range test runs before the addition, so a negative i never turns into a huge unsigned
    // index. Slot 1 is panel child 2 + 1 = 3.
    return WaitingRoomSlot(i < 0 || i >= kTeammateSlots ? nullptr : panelChild(kFirstTeammate + i));
}

GameObject* WaitingRoomPopup::cancelButton() const {
    return panelChild(kCancel);
}

GameObject* WaitingRoomPopup::findButton() const {
    return panelChild(kFind);
}

GameObject* WaitingRoomPopup::closeButton() const {
    return panelChild(kClose);
}

WaitingStatus* WaitingRoomPopup::status() const {
    GameObject* plate = panel() ? panel()->Find("StatusPlate") : nullptr;
    return plate ? plate->GetComponent<WaitingStatus>() : nullptr;
}

GameObject* WaitingRoomPopup::opponents() const {
    return panel() ? panel()->Find("Opponents") : nullptr;
}

void WaitingRoomPopup::SetTitle(const std::string& title) {
    if (GameObject* t = panelChild(kTitle))
        if (auto* text = t->GetComponent<engine::Text>()) text->text = title;
}

void WaitingRoomPopup::ShowButtons(bool cancel, bool find, bool close) {
    SetShown(cancelButton(), cancel);
    SetShown(findButton(), find);
    SetShown(closeButton(), close);
}

void WaitingRoomPopup::SetSearching(bool shown) {
    for (int i = 0; i < kTeammateSlots; ++i) teammateSlot(i).SetSearching(shown);
}

void WaitingRoomPopup::SetInvitesShown(bool shown) {
    for (int i = 0; i < kTeammateSlots; ++i) teammateSlot(i).SetInviteShown(shown);
}

void WaitingRoomPopup::ResetTeammates(const engine::Sprite* emptyDisc) {
    for (int i = 0; i < kTeammateSlots; ++i) teammateSlot(i).Reset(emptyDisc);
}

// Draws the user's own side. The entry with the user's socket id goes to the own slot wherever it
// stands in the list; an entry without an id counts as a teammate.
void WaitingRoomPopup::DrawSide(const net::Json& side, std::string_view ownSocketId,
                                const DiscLookup& discFor, const ResultSprites& sprites) {
    if (!side.is_array()) {
        spdlog::warn("room: the user's side is not a list of players; nothing drawn");
        return;
    }
    WaitingRoomSlot first = teammateSlot(0), second = teammateSlot(1);
    bool secondFilled = false;
    for (const net::Json& entry : side) {
        if (!entry.is_object()) {
            static net::LogLimiter notObject;
            notObject.Warn("room: a player entry that is not an object was skipped");
            continue;
        }
        const std::string* id = net::GetString(entry, "id");
        WaitingRoomSlot target = ownSlot();
        if (!id || *id != ownSocketId) {
            // The first slot counts as free while its results row is hidden, which is read from
            // the slot itself; the second is tracked by a local flag. With own id "x" and entries
            // x, a, b, x takes the own slot and a the first, and b goes to the second once a's
            // results row shows.
            if (!first.ResultsShown()) {
                target = first;
            } else if (!secondFilled) {
                target = second;
                secondFilled = true;
            } else {
                static net::LogLimiter tooMany;
                tooMany.Warn("room: more than three players on one side; \"{}\" is not shown",
                             net::ForLog(TextField(entry, "u")));
                continue;
            }
        }
        target.ShowPlayer(discFor(entry), TextField(entry, "u"), TextField(entry, "lm"), sprites);
    }
}

// Passing nullptr clears the opponents, as RoomLeft does. A side that is not an array has the same
// effect.
void WaitingRoomPopup::DrawOpponents(const net::Json* side, const DiscLookup& discFor) {
    GameObject* box = opponents();
    if (!box) return;
    size_t shown = 0;
    for (size_t i = 0; i < kOpponents; ++i) {
        GameObject* slot = box->Find("Opponent" + std::to_string(i));
        if (!slot) continue;
        // Entry i belongs to slot i, with no moving up: an entry that is not an object leaves its
        // own slot hidden. Entries past the third are not looked at.
        const net::Json* entry = side && side->is_array() && i < side->size() ? &(*side)[i] : nullptr;
        bool filled = entry && entry->is_object();
        slot->SetActive(filled);
        if (!filled) continue;
        ++shown;
        if (GameObject* d = slot->Find("Disc"))
            if (auto* img = d->GetComponent<engine::Image>()) img->sprite = discFor(*entry);
        if (GameObject* n = slot->Find("Name"))
            if (auto* t = n->GetComponent<engine::Text>()) t->text = TextField(*entry, "u");
    }
    // The box is shown only if at least one slot was filled. A side of two shows Opponent0 and
    // Opponent1, hides Opponent2 and keeps the box visible.
    box->SetActive(shown > 0);
}
