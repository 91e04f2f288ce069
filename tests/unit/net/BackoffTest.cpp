/*
 * Checks the sequence of reconnect delays against fixed random draws. A delay doubles with each
 * attempt, is shifted by a share of itself that the draw decides, and is then capped. Supplying
 * the draws makes every expected value exact, and Reset returns the sequence to its first step.
 */
#include "net/Backoff.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

// Plays back a fixed list of draws.
std::function<double()> Draws(std::vector<double> values) {
    // The position sits behind a shared pointer, so copies of the returned function continue one
    // sequence. It wraps at the end, so a single value repeats for ever; the list must not be
    // empty.
    auto index = std::make_shared<std::size_t>(0);
    return [values, index] { return values[(*index)++ % values.size()]; };
}

TEST(Backoff, FollowsTheJavaScriptClientSequence) {
    // The first decimal digit of the draw picks the sign: even (0.0, 0.8) shortens, odd (0.15, 0.5)
    // lengthens.
    struct Case {
        double r;
        std::vector<long> expected;  // first six delays in ms
    };
    // With 0.15 the shift is 0.15 * 0.5 * 1000 = 75, added because the digit 1 is odd. With 0.8
    // the fourth delay is 8000 - 3200 = 4800, which shows that the cap applies after the shift.
    // Fractions are dropped: 499.9995 adds 499.
    const Case cases[] = {
        {0.0, {1000, 2000, 4000, 5000, 5000, 5000}},
        {0.15, {1075, 2150, 4300, 5000, 5000, 5000}},
        {0.5, {1250, 2500, 5000, 5000, 5000, 5000}},
        {0.99, {1000 + 495, 2000 + 990, 5000, 5000, 5000, 5000}},
        {0.999999, {1499, 2999, 5000, 5000, 5000, 5000}},
        {0.8, {600, 1200, 2400, 4800, 5000, 5000}},
    };
    for (const auto& c : cases) {
        net::Backoff backoff(milliseconds(1000), milliseconds(5000), 0.5, Draws({c.r}));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(backoff.Next().count(), c.expected[i]) << "r=" << c.r << " attempt " << i;
    }
}

TEST(Backoff, StaysWithinTheDocumentedRangesForAnyDraw) {
    // The bounds are half and one and a half times 1000, 2000, 4000 and so on, each limited to
    // 5000.
    const long low[] = {500, 1000, 2000, 4000, 5000};
    const long high[] = {1500, 3000, 5000, 5000, 5000};
    for (int step = 0; step < 1000; ++step) {
        double r = step / 1000.0;
        net::Backoff backoff(milliseconds(1000), milliseconds(5000), 0.5, Draws({r}));
        for (int attempt = 0; attempt < 5; ++attempt) {
            long d = backoff.Next().count();
            ASSERT_GE(d, low[attempt]) << "r=" << r << " attempt " << attempt;
            ASSERT_LE(d, high[attempt]) << "r=" << r << " attempt " << attempt;
        }
    }
}

TEST(Backoff, ResetStartsOverAndManyAttemptsNeverOverflow) {
    net::Backoff backoff(milliseconds(1000), milliseconds(5000), 0.5, Draws({0.0}));
    // Shifting gives 1000, 2000 and 4000 for the first three attempts; the next would be 8000 and
    // is capped, as are all later ones.
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(backoff.Next().count(), i < 3 ? 1000L << i : 5000) << i;
    EXPECT_EQ(backoff.Attempts(), 5000);
    backoff.Reset();
    EXPECT_EQ(backoff.Attempts(), 0);
    EXPECT_EQ(backoff.Next().count(), 1000);
}

TEST(Backoff, WithoutRandomisationIsPlainDoubling) {
    // With a randomisation of 0 no draw function has to be supplied.
    net::Backoff backoff(milliseconds(100), milliseconds(1000), 0.0, nullptr);
    std::vector<long> got;
    for (int i = 0; i < 6; ++i) got.push_back(backoff.Next().count());
    EXPECT_EQ(got, (std::vector<long>{100, 200, 400, 800, 1000, 1000}));
}

}  // namespace
