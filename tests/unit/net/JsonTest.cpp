/*
 * Pins down how numbers and fields cross between JSON payloads and the game: floats to text and
 * back, doubles cut to whole numbers, and typed lookups by key. The conversions and numeric
 * lookups return an optional, so unusable input shows up as an absent value and not as a zero. The
 * text tests depend on each other's rule: what the formatter writes, the parser must read back as
 * exactly the same float.
 */
#include "net/Json.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using net::Json;

TEST(NumberText, FormatsShortestRoundTripTextTheInvariantWay) {
    struct Case {
        float value;
        const char* text;
    };
    // Zeros are written out up to 1e14, and the exponent form begins at 1e15; on the small side
    // 0.0001 stays fixed and 1e-05 does not. The exponent carries a sign and at least two digits,
    // as in 1.5E+15 and 1E-05.
    const Case cases[] = {
        {4.0f, "4"},
        {1.5f, "1.5"},
        {-0.25f, "-0.25"},
        {0.0f, "0"},
        {12.7f, "12.7"},
        {0.1f, "0.1"},
        {1e-05f, "1E-05"},
        {0.0001f, "0.0001"},
        {1.5e15f, "1.5E+15"},
        {1e14f, "100000000000000"},
        {123456.79f, "123456.79"},
        {-3.4028235e38f, "-3.4028235E+38"},
        {1.2e-7f, "1.2E-07"},
        {16777216.0f, "16777216"},
    };
    for (const auto& c : cases) EXPECT_EQ(net::FormatFloat(c.value), c.text) << c.value;
}

TEST(NumberText, ParsesInvariantTextAndRejectsEverythingElse) {
    struct Good {
        const char* text;
        float value;
    };
    const Good good[] = {{"4", 4.0f},      {"1.5", 1.5f}, {"-0.25", -0.25f}, {"1E-05", 1e-05f},
                         {"1e-5", 1e-05f}, {"+2", 2.0f},  {" 7.5 ", 7.5f},   {"1.5E+15", 1.5e15f},
                         {".5", 0.5f},     {"-0", -0.0f}};
    for (const auto& g : good) {
        auto parsed = net::ParseFloat(g.text);
        ASSERT_TRUE(parsed.has_value()) << g.text;
        EXPECT_EQ(*parsed, g.value) << g.text;
    }
    // The whole text has to be one finite number that fits a float: "1.5x" fails on its tail,
    // "1,5" on the comma, and 1e39 because the largest float is about 3.4e38.
    const char* bad[] = {"",    " ",   "abc",      "1,5",  "1.5x", "--1", "+-1", "0x10", "NaN",
                         "nan", "inf", "Infinity", "1e39", "1 2",  "e5",  "-",   "+",    "1e"};
    for (const char* text : bad) EXPECT_FALSE(net::ParseFloat(text).has_value()) << '"' << text << '"';
}

TEST(NumberText, EveryFormattedFloatReadsBackExactly) {
    // A spread of magnitudes, both signs, including values at the edges of the fixed/scientific switch.
    for (float base : {1.0f, 3.14159f, 7.0e-6f, 9.99999e14f, 1.0e15f, 2.5e-38f, 0.3f}) {
        // Multiplying and dividing by ten carries a base across the notation switch: 1.0e15 is
        // written with an exponent, its tenth without. A tenth of 2.5e-38 is a subnormal float.
        for (float v : {base, -base, base * 10.0f, base / 10.0f}) {
            auto back = net::ParseFloat(net::FormatFloat(v));
            ASSERT_TRUE(back.has_value()) << net::FormatFloat(v);
            EXPECT_EQ(*back, v) << net::FormatFloat(v);
        }
    }
}

TEST(Truncation, GoesTowardZeroAndRefusesWhatIsNoWholeNumber) {
    EXPECT_EQ(net::TruncateToInt(12.7), 12);
    EXPECT_EQ(net::TruncateToInt(-12.7), -12);
    EXPECT_EQ(net::TruncateToInt(0.99), 0);
    EXPECT_EQ(net::TruncateToInt(-0.99), 0);
    EXPECT_EQ(net::TruncateToInt(2147483647.0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the negated literal
    // would have a wider type.
    EXPECT_EQ(net::TruncateToInt(-2147483648.0), -2147483647 - 1);
    // One past the largest int. Casting such a double is undefined behaviour in C++, so the range
    // has to be checked before the conversion.
    EXPECT_FALSE(net::TruncateToInt(2147483648.0).has_value());
    EXPECT_FALSE(net::TruncateToInt(std::nan("")).has_value());
    EXPECT_FALSE(net::TruncateToInt(std::numeric_limits<double>::infinity()).has_value());
}

TEST(JsonFields, ReadNumbersOfEitherKindAsFloatAndNothingElse) {
    Json payload =
        Json::parse(R"({"i":5,"f":5.0,"n":-12.7,"big":18446744073709551615,"s":"5","b":true,"z":null,
                                  "e":1E-05,"huge":1e300})");
    EXPECT_EQ(net::GetFloat(payload, "i"), 5.0f);
    EXPECT_EQ(net::GetFloat(payload, "f"), 5.0f);
    EXPECT_EQ(net::GetFloat(payload, "e"), 1e-05f);
    EXPECT_EQ(net::GetInt(payload, "n"), -12);
    EXPECT_EQ(net::GetInt(payload, "i"), 5);
    // 18446744073709551615 is within the range of a float, though rounded, but far beyond an int,
    // so the same field is readable one way and absent the other.
    EXPECT_TRUE(net::GetFloat(payload, "big").has_value());
    EXPECT_FALSE(net::GetInt(payload, "big").has_value());
    // "huge" is a valid JSON double, yet 1e300 exceeds the float range and must come back absent,
    // not as infinity.
    for (const char* key : {"s", "b", "z", "missing", "huge"})
        EXPECT_FALSE(net::GetFloat(payload, key)) << key;
    EXPECT_FALSE(net::GetFloat(Json::array({1, 2}), "0"));
    EXPECT_FALSE(net::GetFloat(Json(), "c"));
}

TEST(JsonFields, PresenceTestsTellKindsApart) {
    Json payload = Json::parse(R"({"name":"Çağrı","id":12,"none":null,"list":[]})");
    // A key whose value is null still counts as present; the typed tests are what tell null from a
    // usable value.
    EXPECT_TRUE(net::HasKey(payload, "none"));
    EXPECT_FALSE(net::HasKey(payload, "absent"));
    EXPECT_TRUE(net::HasString(payload, "name"));
    EXPECT_FALSE(net::HasString(payload, "id"));
    EXPECT_TRUE(net::HasNumber(payload, "id"));
    EXPECT_FALSE(net::HasNumber(payload, "name"));
    EXPECT_FALSE(net::HasKey(Json("text"), "name"));
    ASSERT_NE(net::GetString(payload, "name"), nullptr);
    EXPECT_EQ(*net::GetString(payload, "name"), "Çağrı");
    EXPECT_EQ(net::GetString(payload, "id"), nullptr);
}

}  // namespace
