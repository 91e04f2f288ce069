#pragma once

#include <string>

#include "engine/Handle.h"

namespace engine {
class Text;
}
class ClockAnimator;

// Writes the clock text of `secondsLeft` into `out` ("03 : 00" for 180, "01 : 15" for 75.5): whole
// minutes and whole seconds, two digits at least, joined by " : ". A negative time shows as zero.
// Reuses the capacity of `out`, so a label's text can be refreshed every frame without allocating.
void FormatClock(float secondsLeft, std::string& out);

// The online match's clock: the time left and its canvas label "timerText", whose animation has the
// state "Timer". Only the room owner counts it down; the other clients set it from messages.
class MatchClock {
  public:
    // Finds the label on the canvas, unless it was found before.
    void Find();
    // Seconds left; the controller exposes it as its `timer`.
    float& secondsLeft() { return seconds_; }
    // Sets the time left and shows it.
    void Set(float seconds);
    // The owner's frame of `dt` seconds: counts down while time is left; once it has run out, puts
    // it at zero and returns false. Shows the time either way.
    bool CountDown(double dt);
    // The label shows the time left.
    void Show();
    // Plays the label's state "Timer": the match is held after its end.
    void Alert();

  private:
    float seconds_ = 0.0f;
    // The owner's count runs in double precision: at a high frame rate a frame is shorter than a
    // float's step near 20 s, and subtracting it from the float itself would stall or skew the clock.
    double count_ = 0.0;
    std::string text_;  // reused for the label
    engine::Handle<engine::Text> label_;
    engine::Handle<ClockAnimator> animation_;
};
