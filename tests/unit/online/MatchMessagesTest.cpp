/*
 * Checks the readers that turn parsed JSON messages into motion, kick, goal-side and time-up
 * values. Each test first reads well-formed input and compares the resulting fields, then passes
 * malformed input that has to be refused. Refusal shows as a false return, or as an empty optional
 * for the goal side.
 */
#include <gtest/gtest.h>

#include "match/MatchMessages.h"

using net::Json;

TEST(MatchMessages, MotionRecordsAreReadOnlyWhenEveryValueIsFiniteNumberText) {
    MotionRecord r;
    std::string why;
    Json player = Json::parse(R"({"s":"p1","vx":"1.5","vy":"-2","px":"1E-05","py":"3","t":12.9})");
    ASSERT_TRUE(ReadMotionRecord(player, r, why));
    EXPECT_EQ(*r.sid, "p1");
    EXPECT_FALSE(r.isBall);
    EXPECT_FLOAT_EQ(r.velocity.x, 1.5f);
    EXPECT_FLOAT_EQ(r.position.x, 1e-5f);
    // The fraction is cut off, not rounded: 12.9 gives 12, where rounding would give 13.
    EXPECT_EQ(r.time, 12);
    Json ball = Json::parse(R"({"s":"ball","vx":"0","vy":"0","px":"4","py":"1"})");
    ASSERT_TRUE(ReadMotionRecord(ball, r, why));
    EXPECT_TRUE(r.isBall);
    // r still holds 12 from the player record, so this passes only if the reader resets the time
    // when "t" is absent.
    EXPECT_FALSE(r.time.has_value());

    // Motion values must be text but "t" must be a number, so "12" is refused there; 1e300 is
    // finite yet far too large for an integer.
    const char* bad[] = {
        R"({"vx":"1","vy":"1","px":"1","py":"1"})",         // no sender
        R"({"s":7,"vx":"1","vy":"1","px":"1","py":"1"})",   // sender not a text
        R"({"s":"p1","vy":"1","px":"1","py":"1"})",         // missing key
        R"({"s":"p1","vx":1,"vy":"1","px":"1","py":"1"})",  // a number where text belongs
        R"({"s":"p1","vx":"fast","vy":"1","px":"1","py":"1"})",
        R"({"s":"p1","vx":"NaN","vy":"1","px":"1","py":"1"})",
        R"({"s":"ball","vx":"1","vy":"Infinity","px":"1","py":"1"})",
        R"({"s":"p1","vx":"1","vy":"1","px":"1e39","py":"1"})",  // beyond float range
        R"({"s":"p1","vx":"1","vy":"1","px":"1","py":"1","t":"12"})",
        R"({"s":"p1","vx":"1","vy":"1","px":"1","py":"1","t":1e300})",
        R"(["s","p1"])",
        R"(null)",
    };
    for (const char* text : bad) {
        // Without this, a reason left by the previous row would satisfy the check below.
        why.clear();
        EXPECT_FALSE(ReadMotionRecord(Json::parse(text), r, why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(MatchMessages, KicksGoalsAndTimeUp) {
    KickMessage k;
    std::string why;
    ASSERT_TRUE(
        ReadKick(Json::parse(R"({"vx":"1","vy":"2","px":"3","py":"4","sx":"0.5","sy":"-0.5"})"), k, why));
    EXPECT_FLOAT_EQ(k.shot.y, -0.5f);
    EXPECT_FALSE(ReadKick(Json::parse(R"({"vx":"1","vy":"2","px":"3","py":"4","sx":"0.5"})"), k, why));
    EXPECT_FALSE(ReadKick(Json(), k, why));

    EXPECT_EQ(ReadGoalSide(Json{{"side", "0"}}), 0);
    EXPECT_EQ(ReadGoalSide(Json{{"side", "1"}}), 1);
    // The side is matched as exact text: the number 1 and "01" are refused although both amount to
    // 1.
    for (const Json& bad :
         {Json{{"side", "2"}}, Json{{"side", 1}}, Json{{"side", "01"}}, Json(), Json::array()})
        EXPECT_FALSE(ReadGoalSide(bad).has_value()) << bad.dump();

    TimeUpMessage t;
    ASSERT_TRUE(ReadTimeUp(Json::parse(R"({"data":{"status":"3","redGoal":"2","blueGoal":"1"}})"), t, why));
    EXPECT_EQ(t.status, 3);
    EXPECT_EQ(t.redGoal, 2);
    EXPECT_EQ(t.blueGoal, 1);
    // In order: fields outside "data", "data" that is no object, a status that is no number, and
    // null.
    for (const char* bad : {R"({"status":"3","redGoal":"2","blueGoal":"1"})", R"({"data":"3"})",
                            R"({"data":{"status":"x","redGoal":"2","blueGoal":"1"}})", R"(null)"})
        EXPECT_FALSE(ReadTimeUp(Json::parse(bad), t, why)) << bad;
}
