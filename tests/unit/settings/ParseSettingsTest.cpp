/*
 * Checks how command line, environment and config file are merged into one Settings value, which
 * source wins, and what becomes an error or only a warning. Tests put variables in a map and write
 * config files under a temporary folder, then reach the parser through one helper that builds argv
 * and a lookup function. Tables of cases drive the larger checks, and their loops clear variables
 * and files that would otherwise leak into the next case. The help text is tested against the
 * parser itself, so a flag that is described but not accepted fails.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include "app/settings/Settings.h"

namespace {

using app::ParseSettings;
using app::Settings;

// A private config folder (as $XDG_CONFIG_HOME) and environment for each parse.
class SettingsTest : public testing::Test {
  protected:
    SettingsTest() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "discsoccer-settings-XXXXXX").string();
        xdg_ = mkdtemp(pattern.data());
        env_["XDG_CONFIG_HOME"] = xdg_.string();
        // HOME names a folder that is not there, so a parser that fell back on it would not pick
        // up the developer's own settings.
        env_["HOME"] = "/nonexistent-home";
    }
    ~SettingsTest() override { std::filesystem::remove_all(xdg_); }

    std::filesystem::path DefaultConfigFile() const { return xdg_ / "discsoccer" / "discsoccer.conf"; }

    // The fixture creates only the top folder, so the parents of the file are made here. The
    // temporary stream closes at the end of its statement, which puts the text on disk before a
    // parse reads it.
    void WriteConfig(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Runs the parser as a program start would, with a program name put in front of the arguments.
    // Returns no value when parsing fails; the reason goes to the caller's string if one is given.
    std::optional<Settings> Parse(std::vector<std::string> args, std::string* error = nullptr) {
        args.insert(args.begin(), "discsoccer");
        std::vector<const char*> argv;
        // These pointers borrow the text of args, so args must not change between here and the
        // call.
        for (const auto& a : args) argv.push_back(a.c_str());
        // Reads the map and not the process environment, so variables set on the machine don't
        // reach the parser through it. A missing name gives nullopt, which is distinct from a
        // variable set to an empty string.
        engine::EnvLookup env = [this](const std::string& name) -> std::optional<std::string> {
            auto it = env_.find(name);
            if (it == env_.end()) return std::nullopt;
            return it->second;
        };
        std::string ignored;
        return ParseSettings(static_cast<int>(argv.size()), argv.data(), env, error ? error : &ignored);
    }

    std::filesystem::path xdg_;
    // Looked up anew on each parse, so a test can change it between two calls.
    std::map<std::string, std::string> env_;
};

TEST_F(SettingsTest, DefaultsPointAtTheLocalServerAndTheConfigFolder) {
    auto s = Parse({});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->serverUrl, "ws://127.0.0.1:3000");
    EXPECT_EQ(s->rewardsUrl, "http://127.0.0.1:3000");
    EXPECT_FALSE(s->adsGameId.empty());
    EXPECT_EQ(s->windowWidth, 1280);
    EXPECT_EQ(s->windowHeight, 720);
    EXPECT_EQ(s->dataDir, xdg_ / "discsoccer");
    // No config file has been written here: the default path is reported all the same, and its
    // absence gives neither an error nor a warning.
    EXPECT_EQ(s->configFile, DefaultConfigFile());
    EXPECT_FALSE(s->headless || s->control || s->bot || s->help);
    EXPECT_EQ(s->fixedDt, 0.0);
    EXPECT_EQ(s->logLevel, "info");
    EXPECT_TRUE(s->warnings.empty());
}

TEST_F(SettingsTest, TheRewardPicturesComeFromTheGameServerUnlessTheyAreGivenTheirOwnAddress) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--server", "ws://games.example:4000"}, "http://games.example:4000"},
        {{"--server", "wss://games.example/socket.io?x=1"}, "https://games.example"},
        {{"--server", "wss://[::1]:8443/"}, "https://[::1]:8443"},
        {{"--server", "ws://a:1", "--rewards-url", "https://cdn.example/pics"}, "https://cdn.example/pics"},
    };
    // In each row args[1] is the server address, which labels a failure.
    for (const auto& [args, rewards] : cases) {
        auto s = Parse(args);
        ASSERT_TRUE(s) << args[1];
        EXPECT_EQ(s->rewardsUrl, rewards) << args[1];
    }
}

std::string WindowText(const Settings& s) {
    return std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight);
}
std::string Switch(bool on) {
    return on ? "on" : "off";
}

// One setting given (or not) on each layer; the text the parsed settings show for it.
struct LayeredCase {
    std::string flag, env, key;
    std::string flagValue, envValue, fileValue;  // flagValue empty: a switch given bare
    std::function<std::string(const Settings&)> read;
    // Expected text when that layer is the highest one present. It can differ from the value
    // given: a bare switch reads "on", and "0.02" reads "0.020000" because to_string prints six
    // decimals.
    std::string whenFlag, whenEnv, whenFile, byDefault;
};

TEST_F(SettingsTest, CommandLineBeatsEnvironmentBeatsConfigFileBeatsDefault) {
    const std::vector<LayeredCase> cases = {
        {"--server", "DISCSOCCER_SERVER", "server", "ws://flag:1", "wss://env:2/io", "ws://file:3",
         [](const Settings& s) { return s.serverUrl; }, "ws://flag:1", "wss://env:2/io", "ws://file:3",
         "ws://127.0.0.1:3000"},
        {"--ads-game-id", "DISCSOCCER_ADS_GAME_ID", "ads-game-id", "111", "222", "333",
         [](const Settings& s) { return s.adsGameId; }, "111", "222", "333", "0000000"},
        {"--rewards-url", "DISCSOCCER_REWARDS_URL", "rewards-url", "https://flag", "http://env:8080",
         "http://file", [](const Settings& s) { return s.rewardsUrl; }, "https://flag", "http://env:8080",
         "http://file", "http://127.0.0.1:3000"},
        {"--window", "DISCSOCCER_WINDOW", "window", "640x480", "800x600", "1024x768", WindowText, "640x480",
         "800x600", "1024x768", "1280x720"},
        {"--data-dir", "DISCSOCCER_DATA_DIR", "data-dir", "/flag/dir", "/env/dir", "/file/dir",
         [](const Settings& s) { return s.dataDir.string(); }, "/flag/dir", "/env/dir", "/file/dir", "<xdg>"},
        {"--fixed-dt", "DISCSOCCER_FIXED_DT", "fixed-dt", "0.02", "0.5", "1e-3",
         [](const Settings& s) { return std::to_string(s.fixedDt); }, "0.020000", "0.500000", "0.001000",
         "0.000000"},
        {"--fps", "DISCSOCCER_FPS", "fps", "30", "144", "0",
         [](const Settings& s) { return std::to_string(s.fps); }, "30", "144", "0", "60"},
        {"--bot-name", "DISCSOCCER_BOT_NAME", "bot-name", "Çağla", "env-bot", "file-bot",
         [](const Settings& s) { return s.botName; }, "Çağla", "env-bot", "file-bot", "bot"},
        {"--bot-level", "DISCSOCCER_BOT_LEVEL", "bot-level", "easy", "hard", "easy",
         [](const Settings& s) { return s.botLevel; }, "easy", "hard", "easy", "normal"},
        {"--log-level", "DISCSOCCER_LOG_LEVEL", "log-level", "debug", "warn", "error",
         [](const Settings& s) { return s.logLevel; }, "debug", "warn", "error", "info"},
        // Switches: the environment says off over a file that says on, so each layer shows.
        {"--headless", "DISCSOCCER_HEADLESS", "headless", "", "false", "yes",
         [](const Settings& s) { return Switch(s.headless); }, "on", "off", "on", "off"},
        {"--control", "DISCSOCCER_CONTROL", "control", "", "0", "on",
         [](const Settings& s) { return Switch(s.control); }, "on", "off", "on", "off"},
        {"--bot", "DISCSOCCER_BOT", "bot", "", "no", "TRUE", [](const Settings& s) { return Switch(s.bot); },
         "on", "off", "on", "off"},
        {"--remote-prediction", "DISCSOCCER_REMOTE_PREDICTION", "remote-prediction", "", "off", "1",
         [](const Settings& s) { return Switch(s.remotePrediction); }, "on", "off", "on", "off"},
    };
    for (const auto& c : cases) {
        // The three low bits choose the layers: 1 the flag, 2 the variable, 4 the file. With
        // layers = 6 the variable and the file are both set and the flag is not, so whenEnv is
        // expected; 0 leaves the default.
        for (int layers = 0; layers < 8; ++layers) {
            const bool onFlag = layers & 1, onEnv = layers & 2, inFile = layers & 4;
            SCOPED_TRACE(c.flag + (onFlag ? " flag" : "") + (onEnv ? " env" : "") + (inFile ? " file" : ""));
            // The previous combination may have left its variable or file behind, which would add
            // a layer that this one is not meant to have.
            env_.erase(c.env);
            std::filesystem::remove(DefaultConfigFile());
            std::vector<std::string> args;
            if (onFlag) {
                args.push_back(c.flag);
                // A switch is passed bare; pushing its empty value would hand the parser a stray
                // empty argument.
                if (!c.flagValue.empty()) args.push_back(c.flagValue);
            }
            if (onEnv) env_[c.env] = c.envValue;
            // The leading "# test" line also shows that comments are skipped, since the warnings
            // must stay empty below.
            if (inFile) WriteConfig(DefaultConfigFile(), "# test\n" + c.key + " = " + c.fileValue + "\n");

            std::string error;
            auto s = Parse(args, &error);
            ASSERT_TRUE(s) << error;
            std::string expected = onFlag   ? c.whenFlag
                                   : onEnv  ? c.whenEnv
                                   : inFile ? c.whenFile
                                            : c.byDefault;
            // The folder has a random name, so the table holds a marker that is replaced here.
            if (expected == "<xdg>") expected = (xdg_ / "discsoccer").string();
            EXPECT_EQ(c.read(*s), expected);
            EXPECT_TRUE(s->warnings.empty());
        }
        // The last combination sets the variable, and the next case erases only its own, so
        // without this it would stay set for the rest of the table.
        env_.erase(c.env);
    }
}

// The server is given once in each form with different addresses, so the result shows that order
// decides and not the form. A switch takes a value after an equals sign, which lets
// "--headless=false" turn it off.
TEST_F(SettingsTest, FlagsTakeTheirValueAfterAnEqualsSignTooAndTheLastOneWins) {
    auto s = Parse({"--window=300x200", "--server", "ws://a:1", "--server=ws://b:2", "--headless=false"});
    ASSERT_TRUE(s);
    EXPECT_EQ(WindowText(*s), "300x200");
    EXPECT_EQ(s->serverUrl, "ws://b:2");
    EXPECT_FALSE(s->headless);
}

TEST_F(SettingsTest, ARelativeDataDirIsMadeAbsolute) {
    auto s = Parse({"--data-dir", "some/../relative/dir"});
    ASSERT_TRUE(s);
    // Paths compare piece by piece without resolving "..", so this also requires "some/.." to have
    // been folded away.
    EXPECT_EQ(s->dataDir, (std::filesystem::current_path() / "relative" / "dir"));
}

struct BadCase {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string file;      // default config file contents, if any
    std::string mentions;  // the error must name this
};

// Each row has one bad input, and the message must name the flag, the variable, or the file with
// its line number. Limits show as well: a window side of 0 or 99999 and a step of 16 are refused,
// and "--server --headless" does not take the second flag as an address.
TEST_F(SettingsTest, BadValuesAreErrorsThatNameTheirSource) {
    const std::vector<BadCase> cases = {
        {{"--window", "0x5"}, {}, "", "--window"},
        {{"--window", "1280"}, {}, "", "--window"},
        {{"--window", "99999x100"}, {}, "", "--window"},
        {{"--window", "-5x10"}, {}, "", "--window"},
        {{"--fixed-dt", "abc"}, {}, "", "--fixed-dt"},
        {{"--fixed-dt", "-0.1"}, {}, "", "--fixed-dt"},
        {{"--fixed-dt", "nan"}, {}, "", "--fixed-dt"},
        {{"--fixed-dt", "16"}, {}, "", "--fixed-dt"},
        {{"--fixed-dt", "0.02s"}, {}, "", "--fixed-dt"},
        {{"--fixed-dt"}, {}, "", "--fixed-dt"},
        {{"--fps", "-1"}, {}, "", "--fps"},
        {{"--fps", "60.5"}, {}, "", "--fps"},
        {{"--fps", "100000"}, {}, "", "--fps"},
        {{"--server", "--headless"}, {}, "", "--server"},
        {{"--server", "http://127.0.0.1:3000"}, {}, "", "--server"},
        {{"--server", "ws://"}, {}, "", "--server"},
        {{"--rewards-url", "ftp://host"}, {}, "", "--rewards-url"},
        {{"--log-level", "loud"}, {}, "", "--log-level"},
        {{"--bot-level", "Hard"}, {}, "", "--bot-level"},
        {{"--headless=maybe"}, {}, "", "--headless"},
        {{"--ads-game-id="}, {}, "", "--ads-game-id"},
        {{"--bogus"}, {}, "", "--bogus"},
        {{"--bogus=1"}, {}, "", "--bogus"},
        {{"stray"}, {}, "", "stray"},
        {{"-x"}, {}, "", "-x"},
        {{}, {{"DISCSOCCER_WINDOW", "big"}}, "", "DISCSOCCER_WINDOW"},
        {{}, {{"DISCSOCCER_HEADLESS", "2"}}, "", "DISCSOCCER_HEADLESS"},
        {{}, {}, "server = ws://ok:1\nwindow = 9x\n", "discsoccer.conf:2: window"},
        // A bad value is an error even where a higher layer would have replaced it.
        {{"--fixed-dt", "0.1"}, {}, "fixed-dt = soon\n", "fixed-dt"},
        {{"--config", "/nonexistent/discsoccer.conf"}, {}, "", "--config"},
        {{}, {{"DISCSOCCER_CONFIG", "/nonexistent/other.conf"}}, "", "DISCSOCCER_CONFIG"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined + c.file);
        // A bad file left from an earlier row would make this one fail for the wrong reason.
        std::filesystem::remove(DefaultConfigFile());
        if (!c.file.empty()) WriteConfig(DefaultConfigFile(), c.file);
        for (const auto& [name, value] : c.env) env_[name] = value;
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error));
        // A substring match, so a row may name only part of the source, as "discsoccer.conf:2:
        // window" does without the folder in front.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        // Removed again so that a bad variable does not spoil the rows after it.
        for (const auto& [name, value] : c.env) env_.erase(name);
    }
}

TEST_F(SettingsTest, UnknownConfigKeysAndBrokenLinesAreWarningsNotErrors) {
    WriteConfig(DefaultConfigFile(), "servre = ws://typo:1\nwindow = 640x480\njust words\n");
    auto s = Parse({});
    ASSERT_TRUE(s);
    // The good line between the two bad ones still takes effect.
    EXPECT_EQ(WindowText(*s), "640x480");
    ASSERT_EQ(s->warnings.size(), 2u);
    const std::string file = DefaultConfigFile().string();
    EXPECT_EQ(s->warnings[0], file + ":3: expected \"key = value\"; line ignored");
    EXPECT_EQ(s->warnings[1], file + ":1: unknown setting \"servre\" ignored");
}

TEST_F(SettingsTest, AConfigFileNamedOnTheCommandLineOrEnvironmentReplacesTheDefaultOne) {
    // The default file holds a different address, so a parse that still read it in place of the
    // named one would show.
    WriteConfig(DefaultConfigFile(), "server = ws://default-file:1\n");
    const auto mine = xdg_ / "elsewhere" / "mine.conf";
    const auto theirs = xdg_ / "elsewhere" / "theirs.conf";
    WriteConfig(mine, "server = ws://mine:2\n");
    WriteConfig(theirs, "server = ws://theirs:3\n");

    auto byFlag = Parse({"--config", mine.string()});
    ASSERT_TRUE(byFlag);
    EXPECT_EQ(byFlag->serverUrl, "ws://mine:2");
    EXPECT_EQ(byFlag->configFile, mine);

    env_["DISCSOCCER_CONFIG"] = theirs.string();
    EXPECT_EQ(Parse({})->serverUrl, "ws://theirs:3");
    // The variable is still set to the other file here, so this shows the flag winning over it.
    EXPECT_EQ(Parse({"--config=" + mine.string()})->serverUrl, "ws://mine:2");
}

TEST_F(SettingsTest, HelpWinsOverEverythingElseOnTheCommandLine) {
    // One bad value stands before the help flag and an unknown flag after it, so neither position
    // may turn the request into an error.
    auto s = Parse({"--window", "0x0", "--help", "--bogus"});
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->help);
}

TEST_F(SettingsTest, HelpTextListsEveryFlagWithItsVariableAndDefault) {
    const std::string help = app::HelpText();
    // Flag, a valid value (empty for a switch), its variable, its default as shown.
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> flags = {
        {"--help", "", "", ""},
        {"--headless", "", "DISCSOCCER_HEADLESS", "off"},
        {"--control", "", "DISCSOCCER_CONTROL", "off"},
        {"--fixed-dt", "0.02", "DISCSOCCER_FIXED_DT", "0"},
        {"--window", "800x600", "DISCSOCCER_WINDOW", "1280x720"},
        {"--data-dir", "/tmp/x", "DISCSOCCER_DATA_DIR", "<config dir>"},
        {"--server", "ws://h:1", "DISCSOCCER_SERVER", "ws://127.0.0.1:3000"},
        {"--ads-game-id", "42", "DISCSOCCER_ADS_GAME_ID", "0000000"},
        {"--rewards-url", "http://h", "DISCSOCCER_REWARDS_URL", "the --server address over http"},
        {"--config", "", "DISCSOCCER_CONFIG", "<config dir>/discsoccer.conf"},
        {"--bot", "", "DISCSOCCER_BOT", "off"},
        {"--bot-name", "b0t", "DISCSOCCER_BOT_NAME", "bot"},
        {"--bot-level", "hard", "DISCSOCCER_BOT_LEVEL", "normal"},
        {"--remote-prediction", "", "DISCSOCCER_REMOTE_PREDICTION", "off"},
        {"--log-level", "warn", "DISCSOCCER_LOG_LEVEL", "info"},
    };
    // The space after the flag in the search keeps "--bot" from matching the entry of
    // "--bot-name".
    for (const auto& [flag, value, env, shownDefault] : flags) {
        // The flag's own entry runs from its line to the next flag's.
        const size_t start = help.find("\n  " + flag + " ");
        // Has to stop the test, because substr throws when it is given npos as its start.
        ASSERT_NE(start, std::string::npos) << flag;
        // The search for the next entry begins one character on, or it would find this entry
        // again. For the last entry it returns npos, and the huge length then makes substr run to
        // the end of the text. The newline that the cut removes is put back for the check of the
        // default below.
        const std::string entry = help.substr(start, help.find("\n  --", start + 1) - start) + "\n";
        if (!env.empty()) {
            EXPECT_NE(entry.find("env " + env), std::string::npos) << entry;
        }
        if (!shownDefault.empty()) {
            // The newline ties the match to the end of the line, so "default 0" does not accept
            // the longer "default 0000000".
            EXPECT_NE(entry.find("default " + shownDefault + "\n"), std::string::npos) << entry;
        }
        // And the parser accepts what the help promises.
        if (flag == "--help" || flag == "--config") continue;
        // "--config" was skipped above because its value would have to name an existing file.
        std::vector<std::string> args = {flag};
        if (!value.empty()) args.push_back(value);
        std::string error;
        EXPECT_TRUE(Parse(args, &error)) << flag << ": " << error;
    }
}

}  // namespace
