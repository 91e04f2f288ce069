#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

// The match clock label's animation. It has one state, "Timer": the clock pulses and glows red, as
// when the match is held at a golden goal or decided by the server. Playing an unknown state is
// logged and changes nothing.
class ClockAnimator : public engine::Component {
  public:
    engine::Color alertColor{1.0f, 0.36f, 0.32f, 1.0f};

    void Play(std::string_view state);
    // The state last played, "" before any.
    const std::string& state() const { return state_; }

    static void Register();

  private:
    std::string state_;
};
