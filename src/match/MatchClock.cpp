#include "MatchClock.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "connection/Constants.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "match/ClockAnimator.h"
#include "match/PitchView.h"

namespace {

void AppendTwoDigits(std::string& out, double value) {
    // The clock never shows more than a few hours; a huge or broken value is clamped, not printed raw.
    long whole = static_cast<long>(std::fmin(value, 999999.0));
    if (whole < 10) out += '0';
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    out.append(digits, end);
}

}  // namespace

void FormatClock(float secondsLeft, std::string& out) {
    // NaN and infinity count as zero too, so the casts get finite values. Seconds are floored:
    // 59.9 shows as "00 : 59".
    double t = std::isfinite(secondsLeft) && secondsLeft > 0.0f ? secondsLeft : 0.0;
    out.clear();
    AppendTwoDigits(out, std::floor(t / 60.0));
    out += " : ";
    AppendTwoDigits(out, std::floor(std::fmod(t, 60.0)));
}

void MatchClock::Find() {
    if (label_) return;
    engine::GameObject* label = pitchview::CanvasObject("timerText");
    label_ = pitchview::HandleOn<engine::Text>(label);
    animation_ = pitchview::HandleOn<ClockAnimator>(label);
}

void MatchClock::Set(float seconds) {
    // A message cannot set more than a whole match, nor less than nothing (or NaN).
    seconds_ = seconds > 0.0f ? std::min(seconds, Constants::MATCH_TIME) : 0.0f;
    Show();
}

bool MatchClock::CountDown(double dt) {
    if (seconds_ != static_cast<float>(count_)) count_ = seconds_;  // set from a message meanwhile
    bool running = seconds_ > 0.0f;
    if (running) {
        // The frame that crosses zero still returns true: 0.01 less 0.02 leaves -0.01, shown as
        // zero, and the next call resets it and returns false.
        count_ -= dt;
        seconds_ = static_cast<float>(count_);
    } else {
        seconds_ = 0.0f;
    }
    Show();
    return running;
}

void MatchClock::Show() {
    if (!label_) return;
    FormatClock(seconds_, text_);
    if (label_->text != text_) label_->text = text_;
}

void MatchClock::Alert() {
    if (animation_) animation_->Play("Timer");
}
