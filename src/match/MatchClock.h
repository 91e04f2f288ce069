#pragma once

#include <string>

// Writes the clock text of `secondsLeft` into `out` ("03 : 00" for 180, "01 : 15" for 75.5): whole
// minutes and whole seconds, two digits at least, joined by " : ". A negative time shows as zero.
// Reuses the capacity of `out`, so a label's text can be refreshed every frame without allocating.
void FormatClock(float secondsLeft, std::string& out);
