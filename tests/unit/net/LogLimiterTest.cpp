/*
 * Checks that repeated log lines are held back and counted, and that long outside text is
 * shortened before it is logged. Allow is fed made-up times, so ten-second intervals pass without
 * waiting, while Warn is tried through a real spdlog logger writing to a string.
 */
#include "net/LogLimiter.h"

#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = net::LogLimiter::Clock;

// Each step: the time of a call (seconds after the first), whether its line goes out, and the count of
// held-back calls that line reports.
struct Step {
    double at;
    bool allowed;
    std::size_t held;
};

// With a burst of 1, the calls at 1, 2 and 9.9 s are held back and the line at 10 s reports 3.
// That line opens a new interval, so 10.5 s is held back again.
TEST(LogLimiter, LetsABurstThroughPerIntervalAndCountsWhatItHeldBack) {
    struct Case {
        std::size_t burst;
        std::vector<Step> steps;
    } cases[] = {
        {1,
         {{0, true, 0},
          {1, false, 0},
          {2, false, 0},
          {9.9, false, 0},
          {10, true, 3},
          {10.5, false, 0},
          {25, true, 1},
          {40, true, 0}}},
        {3,
         {{0, true, 0},
          {0, true, 0},
          {0.1, true, 0},
          {0.2, false, 0},
          {5, false, 0},
          {10.1, true, 2},
          {10.2, true, 0}}},
    };
    for (const Case& c : cases) {
        net::LogLimiter limiter(c.burst, 10s);
        Clock::time_point start{};
        for (const Step& s : c.steps) {
            // A value no step expects, so an Allow that lets a line through without setting the
            // count is noticed.
            std::size_t held = 999;
            auto now =
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.at));
            EXPECT_EQ(limiter.Allow(now, held), s.allowed) << "burst " << c.burst << " at " << s.at;
            if (s.allowed) {
                EXPECT_EQ(held, s.held) << "burst " << c.burst << " at " << s.at;
            }
        }
    }
}

TEST(LogLimiter, AWarningRepeatedPerRecordWritesOneLine) {
    std::ostringstream log;
    // The default logger is global to the process, so it is put back before the results are
    // checked.
    auto previous = spdlog::default_logger();
    auto logger =
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(log));
    // Writes the bare message, so the output can be compared exactly.
    logger->set_pattern("%v");
    spdlog::set_default_logger(logger);
    net::LogLimiter limiter;
    for (int i = 0; i < 100000; ++i) limiter.Warn("room: entry {} skipped", i);
    spdlog::set_default_logger(previous);
    std::string lines = log.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines.substr(0, 300);
    EXPECT_EQ(lines, "room: entry 0 skipped\n");
}

TEST(LogLimiter, OutsideTextIsCutForTheLogOnACodePoint) {
    EXPECT_EQ(net::ForLog("kısa"), "kısa");
    EXPECT_EQ(net::ForLog(std::string(10000, 'x')), std::string(120, 'x') + "...");
    // The text has five bytes, 1+2+2. A limit of 2 would split the first Ş and falls back to 1; a
    // limit of 3 ends right after it.
    EXPECT_EQ(net::ForLog("aŞŞ", 2), "a...");  // never half of the two bytes of Ş
    EXPECT_EQ(net::ForLog("aŞŞ", 3), "aŞ...");
}

}  // namespace
