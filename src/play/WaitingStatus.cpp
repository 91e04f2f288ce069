/*
 * Switches one plate between a searching child and a countdown child, and counts the start down on
 * the game clock. The two modes share left_, which holds a value from ShowCountdown until
 * ShowSearching or Hide; without one, Update does nothing.
 */
#include "WaitingStatus.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace {
constexpr size_t kSearching = 0, kCountdown = 1;

// Rounds up, so 2.1 gives 3 and 0 appears only once no time is left; a negative count also gives
// 0.
int WholeSecondsLeft(float seconds) {
    return static_cast<int>(std::ceil(std::max(0.0f, seconds)));
}
}  // namespace

std::string WaitingStatus::CountdownText(float secondsLeft) {
    int whole = WholeSecondsLeft(secondsLeft);
    return whole > 0 ? fmt::format("MAÇ {} SANİYE SONRA BAŞLIYOR", whole) : "MAÇ BAŞLIYOR…";
}

void WaitingStatus::Show(bool countdown) {
    engine::GameObject& plate = gameObject();
    plate.SetActive(true);
    if (plate.childCount() > kSearching) plate.GetChild(kSearching)->SetActive(!countdown);
    if (plate.childCount() > kCountdown) plate.GetChild(kCountdown)->SetActive(countdown);
}

void WaitingStatus::ShowSearching() {
    left_.reset();
    Show(false);
}

void WaitingStatus::ShowCountdown(float seconds) {
    left_ = seconds;
    // No whole count is negative, so -1 makes the Write below fill the text even when the last
    // countdown stopped at the same number.
    written_ = -1;
    Show(true);
    Write();
}

void WaitingStatus::Hide() {
    left_.reset();
    gameObject().SetActive(false);
}

void WaitingStatus::Update() {
    if (!left_) return;
    *left_ = std::max(0.0f, *left_ - engine::App::Get().deltaTime());
    Write();
}

void WaitingStatus::Write() {
    int whole = WholeSecondsLeft(*left_);
    if (whole == written_) return;
    written_ = whole;
    engine::GameObject& plate = gameObject();
    if (plate.childCount() <= kCountdown) return;
    if (auto* t = plate.GetChild(kCountdown)->GetComponent<engine::Text>()) t->text = CountdownText(*left_);
}
