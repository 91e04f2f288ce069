/*
 * Fills, empties and reads one player slot through its child objects, which are looked up by
 * position in each call and not kept. ShowPlayer sets the disc, name and results, and Reset clears
 * them. Whether the slot is taken is not stored in the view: it is the active state of the results
 * row, so separate views over the same object agree.
 */
#include "WaitingRoomSlot.h"

#include "RecentResults.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::GameObject;

namespace {
constexpr size_t kDisc = 0, kName = 1, kResults = 2, kInvite = 3;
// The disc, name, results row and invite button. The user's own slot has the first three alone.
constexpr size_t kElementsWithInvite = 4;

GameObject* Child(GameObject* o, size_t i) {
    return o && i < o->childCount() ? o->GetChild(i) : nullptr;
}
}  // namespace

// The count must match exactly, so a slot with extra or lost children is treated as having no
// invite button.
bool WaitingRoomSlot::HasInviteButton() const {
    return slot_ && slot_->childCount() == kElementsWithInvite;
}

// Also serves as the mark of a filled slot when the pop-up places teammates.
bool WaitingRoomSlot::ResultsShown() const {
    GameObject* r = results();
    return r && r->activeSelf();
}

engine::Image* WaitingRoomSlot::disc() const {
    GameObject* d = Child(slot_, kDisc);
    return d ? d->GetComponent<engine::Image>() : nullptr;
}

// The indicator is a child of the disc, not of the slot, so it is two lookups down and null if
// either is missing.
GameObject* WaitingRoomSlot::searching() const {
    return Child(Child(slot_, kDisc), 0);
}

GameObject* WaitingRoomSlot::results() const {
    return Child(slot_, kResults);
}

GameObject* WaitingRoomSlot::indicator(int k) const {
    return k < 0 ? nullptr : Child(results(), static_cast<size_t>(k));
}

GameObject* WaitingRoomSlot::inviteButton() const {
    return HasInviteButton() ? slot_->GetChild(kInvite) : nullptr;
}

void WaitingRoomSlot::Reset(const engine::Sprite* emptyDisc) {
    if (engine::Image* d = disc()) d->sprite = emptyDisc;
    if (GameObject* n = Child(slot_, kName))
        if (auto* t = n->GetComponent<engine::Text>()) t->text.clear();
    // Hiding the row is what makes the slot count as free again.
    if (GameObject* r = results()) r->SetActive(false);
    SetInviteShown(true);
    // DrawResults turns indicators on but not off, so old ones are cleared here. Otherwise "w"
    // drawn after "w,l" would still show the second indicator.
    for (int k = 0; k < kResultIndicators; ++k)
        if (GameObject* i = indicator(k)) i->SetActive(false);
}

void WaitingRoomSlot::ShowPlayer(const engine::Sprite* discSprite, const std::string& name,
                                 std::string_view lm, const ResultSprites& sprites) {
    if (engine::Image* d = disc()) d->sprite = discSprite;
    if (GameObject* n = Child(slot_, kName))
        if (auto* t = n->GetComponent<engine::Text>()) t->text = name;
    SetInviteShown(false);
    // The row is shown even when the player has no results, because it marks the slot as taken.
    if (GameObject* r = results()) r->SetActive(true);
    DrawResults(lm, sprites);
}

void WaitingRoomSlot::DrawResults(std::string_view lm, const ResultSprites& sprites) {
    auto parsed = ParseRecentResults(lm);
    for (int k = 0; k < kResultIndicators; ++k) {
        const engine::Sprite* sprite = nullptr;
        switch (parsed[k]) {
            case MatchResult::Win:
                sprite = sprites.win;
                break;
            case MatchResult::Loss:
                sprite = sprites.loss;
                break;
            case MatchResult::Draw:
                sprite = sprites.draw;
                break;
            // Skips the indicator without closing the gap: "w,,l" lights the first and the third.
            case MatchResult::None:
                continue;
        }
        GameObject* i = indicator(k);
        if (!i) continue;
        if (auto* img = i->GetComponent<engine::Image>()) img->sprite = sprite;
        i->SetActive(true);
    }
}

void WaitingRoomSlot::SetSearching(bool shown) {
    if (GameObject* s = searching()) s->SetActive(shown);
}

void WaitingRoomSlot::SetInviteShown(bool shown) {
    if (GameObject* b = inviteButton()) b->SetActive(shown);
}
