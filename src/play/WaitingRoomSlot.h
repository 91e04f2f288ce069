#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

// The pictures of the result indicators (win, loss, draw).
struct ResultSprites {
    const engine::Sprite* win = nullptr;
    const engine::Sprite* loss = nullptr;
    const engine::Sprite* draw = nullptr;
};

// A view over one player slot of the waiting room. A slot holds, in order: the disc image (whose first
// child is the searching indicator), the name label, the results row of five indicators and, in the two
// teammate slots only, the invite button; a slot has the invite button exactly when it has four elements.
// Every accessor tolerates a damaged slot (missing elements are skipped).
class WaitingRoomSlot {
  public:
    explicit WaitingRoomSlot(engine::GameObject* slot) : slot_(slot) {}

    bool HasInviteButton() const;
    bool ResultsShown() const;

    // Empty slot: the empty disc, no name, the results row and its five indicators hidden, the invite
    // button (if any) shown.
    void Reset(const engine::Sprite* emptyDisc);
    // A player: disc, name, the invite button hidden, the results row shown with "lm" drawn on it.
    void ShowPlayer(const engine::Sprite* disc, const std::string& name, std::string_view lm,
                    const ResultSprites& sprites);
    // Shows the indicator of every result in "lm" at its position; other indicators stay as they are.
    void DrawResults(std::string_view lm, const ResultSprites& sprites);
    void SetSearching(bool shown);
    void SetInviteShown(bool shown);

    engine::Image* disc() const;
    engine::GameObject* searching() const;
    engine::GameObject* results() const;
    engine::GameObject* indicator(int k) const;
    engine::GameObject* inviteButton() const;

  private:
    engine::GameObject* slot_;
};
