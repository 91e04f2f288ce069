/*
 * Checks how the user's config folder is derived from an environment lookup that the caller passes
 * in, so the process's real variables stay untouched. One test runs a table of fixed maps through
 * a lambda. The other answers nothing for any name and checks only the shape of the path, since
 * the home folder differs between machines.
 */
#include "engine/storage/ConfigDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct ConfigDirCase {
    std::map<std::string, std::string> env;
    std::string expected;
};

TEST(DefaultConfigDir, FollowsXdgConfigHomeElseHome) {
    const std::vector<ConfigDirCase> cases = {
        {{{"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/ali"}}, "/xdg/discsoccer"},
        {{{"HOME", "/home/ali"}}, "/home/ali/.config/discsoccer"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ali"}}, "/home/ali/.config/discsoccer"},
        // A relative XDG path is ignored, as the XDG rules ask.
        {{{"XDG_CONFIG_HOME", "relative/cfg"}, {"HOME", "/home/ali"}}, "/home/ali/.config/discsoccer"},
    };
    for (const auto& c : cases) {
        // A missing name gives nullopt, but a name set to "" gives an empty string, so the third
        // case reaches the code as set but empty.
        engine::EnvLookup env = [&c](const std::string& name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(engine::DefaultConfigDir(env), c.expected);
    }
}

TEST(DefaultConfigDir, WithoutHomeUsesTheAccountsHomeFolder) {
    auto path = engine::DefaultConfigDir([](const std::string&) { return std::optional<std::string>(); });
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), "discsoccer");
    EXPECT_EQ(path.parent_path().filename(), ".config");
}

}  // namespace
