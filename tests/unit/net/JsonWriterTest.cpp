/*
 * Holds the project's JSON writer to the exact bytes of the library's own dump(). A value goes
 * through both, and the writer's text must equal the library's with the buffer's earlier content
 * still in front. The inputs are strings, keys, numbers, containers and binary values chosen at
 * the edges where two serializers are likely to differ.
 */
#include "net/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using net::Json;

std::string Written(const Json& value) {
    net::JsonWriter writer;
    // The prefix proves that Append adds to the buffer; a writer that cleared it first would fail
    // each comparison.
    std::string out = "kept:";
    writer.Append(out, value);
    return out;
}

// The wire text must not change: whatever the document, the writer gives what the library's dump()
// gives (with invalid UTF-8 replaced), appended to what the buffer held.
void ExpectSameAsLibrary(const Json& value, const std::string& label) {
    // The arguments ask for compact output with non-ASCII characters left as they are. The replace
    // handler puts U+FFFD in place of invalid bytes, where the default handler would throw.
    EXPECT_EQ(Written(value), "kept:" + value.dump(-1, ' ', false, Json::error_handler_t::replace)) << label;
}

TEST(JsonWriter, WritesWhatTheLibraryWritesForEveryKindOfString) {
    std::string controls;
    for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
    // The repeated unit is 11 bytes long, so stretch ends at a fixed power-of-two size fall on a
    // different byte of it each time, including inside the two-byte and four-byte characters.
    std::string longText;  // long enough to be written in several stretches, sequences across their ends
    while (longText.size() < 20000) longText += "ab\n\"ğ😀\x01";
    const std::string texts[] = {
        "",
        "plain",
        controls,
        "\x7f quote\" backslash\\ slash/ tab\t",
        "Çağrı Işık Şen Ğ Ü Ö İ ı ⚽😀 \xEF\xBF\xBF \xF4\x8F\xBF\xBF",
        // Not UTF-8: a lone continuation, overlong forms, a surrogate, past U+10FFFF, a cut sequence.
        "a\x80z",
        "\xC0\xAF",
        "\xE0\x80\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "ends \xE2\x82",
        "\xFF\xFE mixed ğ \x01",
        longText,
        longText + "\xFF",
    };
    for (const std::string& text : texts) {
        // The label is dumped with ASCII escaping on, so a failure message stays readable even for
        // control characters and broken UTF-8.
        ExpectSameAsLibrary(Json(text),
                            "string " + Json(text).dump(-1, ' ', true, Json::error_handler_t::replace));
        // Keys need the same escaping as values, so the text is used as both. The second member
        // checks that the separator and the next key follow correctly.
        Json keyed = Json::object();
        keyed[text] = text;
        keyed["after"] = 1;
        ExpectSameAsLibrary(keyed, "key " + Json(text).dump(-1, ' ', true, Json::error_handler_t::replace));
    }
}

TEST(JsonWriter, WritesWhatTheLibraryWritesForNumbersAndStructure) {
    // JSON has no NaN or infinity, and the library writes null for them. The finite values reach
    // from the smallest subnormal to the largest double.
    const double doubles[] = {0.0,          -0.0,
                              5.0,          0.1,
                              -0.25,        1e-05,
                              1e21,         1e300,
                              -1e-300,      123456789.125,
                              4.9e-324,     1.7976931348623157e308,
                              std::nan(""), std::numeric_limits<double>::infinity()};
    for (double d : doubles) ExpectSameAsLibrary(Json(d), "double " + std::to_string(d));
    // The magnitude of this value does not fit a signed 64-bit integer, so a writer that simply
    // negates it before printing digits would overflow.
    ExpectSameAsLibrary(Json(std::numeric_limits<std::int64_t>::min()), "int64 min");
    ExpectSameAsLibrary(Json(std::numeric_limits<std::int64_t>::max()), "int64 max");
    ExpectSameAsLibrary(Json(std::numeric_limits<std::uint64_t>::max()), "uint64 max");
    ExpectSameAsLibrary(Json(-7), "negative");

    Json nested =
        Json::parse(R"({"z":[],"a":{},"m":[1,"2",null,true,false,[[{}]],{"k":-0.5}],"e":{"f":{"g":[0]}}})");
    ExpectSameAsLibrary(nested, "nested, keys in insertion order");
    ExpectSameAsLibrary(Json::array(), "empty array");
    ExpectSameAsLibrary(Json(), "null");
    // The library writes binary data as an object holding a list of byte values and a subtype.
    // This one has subtype 7; the member below has none, which is written as null.
    ExpectSameAsLibrary(Json::binary({1, 2, 3}, 7), "binary");
    Json withBinary = Json::object();
    withBinary["b"] = Json::binary({0xFF});
    ExpectSameAsLibrary(withBinary, "binary member");
}

}  // namespace
