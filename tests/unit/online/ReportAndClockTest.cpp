/*
 * Checks the texts a match puts out: the clock label made from seconds, and the JSON records for
 * the player and the ball. The report tests fill one StateReport through Init and its setters, and
 * comparing whole dumps makes key order and number format part of the check.
 */
#include <gtest/gtest.h>

#include <limits>

#include "match/MatchClock.h"
#include "match/StateReport.h"

using engine::Vec2;

// Seconds are cut, not rounded: 75.5 is one minute and 15.5 s, shown as 15. NaN needs its own case
// because it compares false with everything, so a plain "below zero" test would let it through.
TEST(Clock, ShowsMinutesAndSecondsAndNeverBelowZero) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {
        {180.0f, "03 : 00"},   {75.5f, "01 : 15"},  {59.99f, "00 : 59"},
        {60.0f, "01 : 00"},    {0.01f, "00 : 00"},  {0.0f, "00 : 00"},
        {-0.01f, "00 : 00"},   {-75.0f, "00 : 00"}, {std::numeric_limits<float>::quiet_NaN(), "00 : 00"},
        {6000.0f, "100 : 00"},
    };
    // Starts filled, so appending instead of replacing would fail at the first case.
    std::string text = "left over";
    for (const Case& c : cases) {
        FormatClock(c.seconds, text);
        EXPECT_EQ(text, c.shown) << c.seconds;
    }
}

TEST(StateReport, StartsWithZeroTextsAndCarriesTheSenderAndTheBall) {
    StateReport report;
    report.Init("abc");
    EXPECT_EQ(report.jsonAll().dump(), R"({"player":{"s":"abc","vx":"0","vy":"0","px":"0","py":"0"},)"
                                       R"("ball":{"s":"ball","vx":"0","vy":"0","px":"0","py":"0"}})");
}

TEST(StateReport, BallIsReportedOneSecondAheadAndTheOwnersTimeTruncated) {
    StateReport report;
    report.Init("abc");
    // The reported ball position is 1 + 3 = 4 and 2 - 1 = 1; the player's position below goes out
    // unshifted.
    report.SetBall({3.0f, -1.0f}, {1.0f, 2.0f});
    report.SetPlayer({-0.5f, 4.0f}, {-2.2f, -0.718f});
    EXPECT_EQ(report.jsonBall().dump(), R"({"s":"ball","vx":"3","vy":"-1","px":"4","py":"1"})");
    EXPECT_EQ(report.jsonPlayer().dump(), R"({"s":"abc","vx":"-0.5","vy":"4","px":"-2.2","py":"-0.718"})");

    report.SetTime(179.6f);
    EXPECT_EQ(report.jsonPlayer().dump(),
              R"({"s":"abc","vx":"-0.5","vy":"4","px":"-2.2","py":"-0.718","t":179})");
    report.SetTime(0.4f);
    report.SetPlayer({0, 0}, {1e-6f, 0});
    EXPECT_EQ(report.jsonPlayer().dump(), R"({"s":"abc","vx":"0","vy":"0","px":"1E-06","py":"0","t":0})");
}

TEST(StateReport, RefreshingInPlaceKeepsTheSameTextBuffers) {
    StateReport report;
    report.Init("abc");
    report.SetPlayer({1.2345678f, -1.2345678f}, {-11.234567f, 6.6789f});
    // A pointer to the stored string, not a copy: it reveals a moved JSON value, and the data
    // pointer a reallocated buffer.
    const std::string* vx = report.jsonPlayer()["vx"].get_ptr<const std::string*>();
    const char* storage = vx->data();
    for (int i = 0; i < 100; ++i) report.SetPlayer({i * 0.5f, 0}, {-i * 0.1f, i * 0.05f});
    report.SetTime(12.0f);  // adding "t" must not move the texts either
    EXPECT_EQ(report.jsonPlayer()["vx"].get_ptr<const std::string*>(), vx);
    EXPECT_EQ(vx->data(), storage);
    EXPECT_EQ(*vx, "49.5");
}
