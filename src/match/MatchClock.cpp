#include "MatchClock.h"

#include <charconv>
#include <cmath>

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
    double t = std::isfinite(secondsLeft) && secondsLeft > 0.0f ? secondsLeft : 0.0;
    out.clear();
    AppendTwoDigits(out, std::floor(t / 60.0));
    out += " : ";
    AppendTwoDigits(out, std::floor(std::fmod(t, 60.0)));
}
