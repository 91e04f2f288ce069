/*
 * Feeds ParseConfigText one text holding good, odd and broken lines, and compares the entries,
 * their line numbers and the warnings.
 */
#include "ConfigFile.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseConfigText, ReadsKeyValueLinesAndSkipsCommentsAndBlanks) {
    // A "#" after spaces starts a comment, but the one inside "pictures#top" belongs to the value.
    const auto contents = app::ParseConfigText(
        "\xEF\xBB\xBF# written by hand\r\n"
        "\n"
        "server = wss://games.example.org/io   # the live server\n"
        "  window=800x600\n"
        "rewards-url = http://host/pictures#top\n"
        "ads-game-id =\n"
        "this line has no equals sign\n"
        " = value without a key\n"
        "bot-name = last line without newline",
        "my.conf");
    // Of nine lines, five give entries; "ads-game-id =" counts as one with an empty value.
    ASSERT_EQ(contents.entries.size(), 5u);
    const std::vector<std::tuple<std::string, std::string, int>> expected = {
        {"server", "wss://games.example.org/io", 3},    {"window", "800x600", 4},
        {"rewards-url", "http://host/pictures#top", 5}, {"ads-game-id", "", 6},
        {"bot-name", "last line without newline", 9},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(contents.entries[i].key, std::get<0>(expected[i]));
        EXPECT_EQ(contents.entries[i].value, std::get<1>(expected[i]));
        EXPECT_EQ(contents.entries[i].line, std::get<2>(expected[i]));
    }
    // Broken lines are reported by name and line instead of stopping the parse.
    ASSERT_EQ(contents.warnings.size(), 2u);
    EXPECT_TRUE(contents.warnings[0].starts_with("my.conf:7: ")) << contents.warnings[0];
    EXPECT_TRUE(contents.warnings[1].starts_with("my.conf:8: ")) << contents.warnings[1];
}

}  // namespace
