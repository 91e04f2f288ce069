#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "WaitingRoomSlot.h"
#include "WaitingStatus.h"
#include "net/Socket.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// A view over the waiting-room pop-up built from the "PrePlay" template. Its elements, in order: the
// dimming background and the panel; the panel holds the title label, the user's own slot, the first and
// the second teammate slot, and the cancel, find and close buttons, and after them, found by name, the
// status line "StatusPlate" (WaitingStatus) and the other side's players "Opponents" (a "Caption" and
// "Opponent0" to "Opponent2", each with a "Disc" image and a "Name" label). Missing elements are skipped.
class WaitingRoomPopup {
  public:
    static constexpr int kTeammateSlots = 2;

    explicit WaitingRoomPopup(engine::GameObject* popup) : popup_(popup) {}

    engine::GameObject* background() const;
    engine::GameObject* panel() const;
    WaitingRoomSlot ownSlot() const;
    WaitingRoomSlot teammateSlot(int i) const;  // 0 or 1
    engine::GameObject* cancelButton() const;
    engine::GameObject* findButton() const;
    engine::GameObject* closeButton() const;
    WaitingStatus* status() const;
    engine::GameObject* opponents() const;

    void SetTitle(const std::string& title);
    // Which of the cancel, find and close buttons are shown.
    void ShowButtons(bool cancel, bool find, bool close);
    void SetSearching(bool shown);     // both teammate slots' searching indicators
    void SetInvitesShown(bool shown);  // both teammate slots' invite buttons
    void ResetTeammates(const engine::Sprite* emptyDisc);

    // The picture of a player entry's disc ("d", a decimal disc number).
    using DiscLookup = std::function<const engine::Sprite*(const net::Json& entry)>;
    // Draws the players of the user's side in array order: the entry whose "id" is `ownSocketId` goes to
    // the own slot, the others to the first teammate slot while it is empty, then to the second. Entries
    // that are not objects, and others beyond the two teammate slots, are skipped with a log line.
    void DrawSide(const net::Json& side, std::string_view ownSocketId, const DiscLookup& discFor,
                  const ResultSprites& sprites);
    // Shows the players of the other side, in array order, up to three (the rest are left out); with none
    // (or `side` not a list) the opponents are hidden.
    void DrawOpponents(const net::Json* side, const DiscLookup& discFor);

  private:
    engine::GameObject* panelChild(size_t i) const;
    engine::GameObject* popup_;
};
