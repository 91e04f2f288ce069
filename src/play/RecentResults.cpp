/*
 * Cuts the text at its commas and maps up to five pieces to results by position, leaving None
 * wherever nothing matched.
 */
#include "RecentResults.h"

std::array<MatchResult, kResultIndicators> ParseRecentResults(std::string_view lm) {
    std::array<MatchResult, kResultIndicators> results{};
    size_t start = 0;
    // A start equal to the size is still valid: for "w,l," the third piece starts at 4, is empty
    // and stays None.
    for (int k = 0; k < kResultIndicators && start <= lm.size(); ++k) {
        size_t comma = lm.find(',', start);
        std::string_view piece = lm.substr(start, comma == std::string_view::npos ? lm.npos : comma - start);
        if (piece == "w")
            results[k] = MatchResult::Win;
        else if (piece == "l")
            results[k] = MatchResult::Loss;
        else if (piece == "d")
            results[k] = MatchResult::Draw;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return results;
}
