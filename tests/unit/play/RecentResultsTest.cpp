/*
 * Checks that ParseRecentResults turns comma-separated result letters into a fixed array, with
 * None wherever a position holds no known letter.
 */
#include <gtest/gtest.h>

#include "play/RecentResults.h"

namespace {
using R = MatchResult;
}

// An empty or unknown entry still uses up its position: in ",x,W,l," the loss lands at index 3.
TEST(RecentResults, ReadsEachPositionAndIgnoresWhatIsNoResult) {
    struct Case {
        const char* lm;
        std::array<MatchResult, kResultIndicators> expected;
    } cases[] = {
        {"w,l,d,", {R::Win, R::Loss, R::Draw, R::None, R::None}},
        {"", {R::None, R::None, R::None, R::None, R::None}},
        {"d", {R::Draw, R::None, R::None, R::None, R::None}},
        {",x,W,l,", {R::None, R::None, R::None, R::Loss, R::None}},
        // more than five results: the sixth and later are not shown anywhere
        {"w,w,l,l,d,d,w,", {R::Win, R::Win, R::Loss, R::Loss, R::Draw}},
        {",,,,,,,,,,w,", {R::None, R::None, R::None, R::None, R::None}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRecentResults(c.lm), c.expected) << '"' << c.lm << '"';
}
