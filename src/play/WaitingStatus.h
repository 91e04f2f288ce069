#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"

// The waiting room's status line, on its plate: the plate's first child is the searching text ("RAKİP
// ARANIYOR…", shown while a public search runs), its second the countdown to the start that the server has
// scheduled (the room record's "st"), counted down here between the server's records. It turns in Update,
// not with a tween, so that a search never holds the animation guard closed. Hidden, it shows neither.
class WaitingStatus : public engine::Component {
  public:
    void ShowSearching();
    // The start comes in `seconds` (the server's count; the line counts on from here on the game clock).
    void ShowCountdown(float seconds);
    void Hide();
    void Update() override;

    // The countdown's text with `secondsLeft` to go: whole seconds rounded up, "MAÇ BAŞLIYOR…" at zero.
    static std::string CountdownText(float secondsLeft);
    // The seconds left of the countdown shown, or nullopt when none is.
    std::optional<float> secondsLeft() const { return left_; }

  private:
    void Show(bool countdown);
    void Write();  // the countdown's text, when its whole seconds have changed
    std::optional<float> left_;
    int written_ = -1;  // the whole seconds the countdown text shows, so it is rebuilt only when they change
};
