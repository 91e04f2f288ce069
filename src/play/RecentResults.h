#pragma once

#include <array>
#include <string_view>

// One entry of a player's recent results ("lm"): "w" won, "l" lost, "d" drawn; anything else is no result.
enum class MatchResult { None, Win, Loss, Draw };

// A results row shows this many indicators.
inline constexpr int kResultIndicators = 5;

// The results of a comma-separated "lm" text ("w,l,d,") by position. Positions past the fifth are ignored,
// and a piece that is not one of the three letters (the empty piece after the last comma) is None.
std::array<MatchResult, kResultIndicators> ParseRecentResults(std::string_view lm);
