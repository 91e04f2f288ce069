/*
 * Checks setting values given as text and stores them in a Settings object. One table row ties a
 * flag, its environment variable and its config key to the help text and to the function that
 * applies the value. A caller finds a row by flag or config key, or walks the whole table, and
 * then calls the row's `apply`, which returns an error text, or nothing on success. The apply
 * functions check before they write, so a refused value leaves the setting as it was. The error
 * texts do not say where the value came from; that is left to the caller.
 */
#include "SettingOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace app {
namespace {

using Result = std::optional<std::string>;

std::string Quoted(std::string_view value) {
    return "\"" + std::string(value) + "\"";
}

// True only when the whole text is one decimal int: "12x", " 12", "+12" and numbers too large for
// int fail. `out` may be written even on failure ("12x" leaves 12 there), so callers parse into a
// local and copy it after all checks.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A scheme from `schemes`, a host, and no blanks: enough to catch typos without a URL parser.
Result CheckUrl(std::string_view value, std::initializer_list<std::string_view> schemes,
                std::string_view kind) {
    for (std::string_view scheme : schemes) {
        if (!value.starts_with(scheme)) continue;
        std::string_view rest = value.substr(scheme.size());
        std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (host.empty() || host.front() == ':') break;
        // The test covers the whole address, and control characters count as blanks too. The
        // unsigned parameter keeps bytes above 127, such as UTF-8 text, from comparing as negative
        // and being refused.
        if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c <= ' '; })) break;
        return std::nullopt;
    }
    return Quoted(value) + " is not " + std::string(kind);
}

// Accepts the words in any letter case and leaves `out` alone on anything else. An empty value is
// an error, not "on", so a switch given without a value needs a word such as "true" from the
// caller.
Result ParseSwitch(std::string_view value, bool& out) {
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "1" || lower == "true" || lower == "yes" || lower == "on") {
        out = true;
    } else if (lower == "0" || lower == "false" || lower == "no" || lower == "off") {
        out = false;
    } else {
        return Quoted(value) + " is not one of true, false, yes, no, on, off, 1, 0";
    }
    return std::nullopt;
}

Result ApplyServer(Settings& s, std::string_view v) {
    if (auto bad = CheckUrl(v, {"ws://", "wss://"}, "a ws:// or wss:// address with a host")) return bad;
    s.serverUrl = v;
    return std::nullopt;
}

Result ApplyAdsGameId(Settings& s, std::string_view v) {
    if (v.empty()) return std::string("the game identifier is empty");
    s.adsGameId = v;
    return std::nullopt;
}

// An empty address is refused like any other without a host, so an empty `adsUrl` keeps its
// meaning of "not given".
Result ApplyAdsUrl(Settings& s, std::string_view v) {
    if (auto bad = CheckUrl(v, {"http://", "https://"}, "an http:// or https:// address with a host"))
        return bad;
    s.adsUrl = v;
    return std::nullopt;
}

Result ApplyRewardsUrl(Settings& s, std::string_view v) {
    if (auto bad = CheckUrl(v, {"http://", "https://"}, "an http:// or https:// address with a host"))
        return bad;
    s.rewardsUrl = v;
    return std::nullopt;
}

constexpr int kMaxWindowSide = 16384;

Result ApplyWindow(Settings& s, std::string_view v) {
    // "1280x720" splits at index 4 into "1280" and "720". Only the first lower-case 'x' splits, so
    // "1280x720x2" leaves "720x2", which ParseInt refuses.
    const size_t x = v.find('x');
    int width = 0;
    int height = 0;
    // The npos test has to come first: `x + 1` would wrap to 0 and the height would be read from
    // the start of the text. The range tests rely on both parses having succeeded.
    if (x == std::string_view::npos || !ParseInt(v.substr(0, x), width) ||
        !ParseInt(v.substr(x + 1), height) || width < 1 || height < 1 || width > kMaxWindowSide ||
        height > kMaxWindowSide) {
        return Quoted(v) + " is not a window size WIDTHxHEIGHT with both sides from 1 to " +
               std::to_string(kMaxWindowSide);
    }
    // Both sides are stored together after every check, so a bad height cannot leave a new width
    // beside the old height.
    s.windowWidth = width;
    s.windowHeight = height;
    return std::nullopt;
}

// The path is stored as given; nothing here makes it absolute or checks that the folder exists.
Result ApplyDataDir(Settings& s, std::string_view v) {
    if (v.empty()) return std::string("the folder is empty");
    s.dataDir = std::filesystem::path(v);
    return std::nullopt;
}

Result ApplyHeadless(Settings& s, std::string_view v) {
    return ParseSwitch(v, s.headless);
}
Result ApplyControl(Settings& s, std::string_view v) {
    return ParseSwitch(v, s.control);
}
Result ApplyLockstep(Settings& s, std::string_view v) {
    return ParseSwitch(v, s.lockstep);
}
Result ApplyBot(Settings& s, std::string_view v) {
    return ParseSwitch(v, s.bot);
}
Result ApplyRemotePrediction(Settings& s, std::string_view v) {
    return ParseSwitch(v, s.remotePrediction);
}

// Longer frames than this are almost surely milliseconds given by mistake.
constexpr double kMaxFixedDt = 1.0;

Result ApplyFixedDt(Settings& s, std::string_view v) {
    double seconds = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    // from_chars also reads "inf" and "nan", and NaN passes both range comparisons, so isfinite is
    // what refuses it. With the limit of 1, "0.016" is stored while "16" is an error.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(seconds) ||
        seconds < 0 || seconds > kMaxFixedDt) {
        return Quoted(v) + " is not a frame time in seconds from 0 to 1 (0 = the real clock)";
    }
    s.fixedDt = seconds;
    return std::nullopt;
}

constexpr int kMaxFps = 1000;

Result ApplyFps(Settings& s, std::string_view v) {
    int fps = 0;
    if (!ParseInt(v, fps) || fps < 0 || fps > kMaxFps)
        return Quoted(v) + " is not a frame rate from 0 to " + std::to_string(kMaxFps) + " (0 = no cap)";
    s.fps = fps;
    return std::nullopt;
}

Result ApplyBotName(Settings& s, std::string_view v) {
    if (v.empty()) return std::string("the name is empty");
    s.botName = v;
    return std::nullopt;
}

// Unlike the switches, the level must be in lower case: "Easy" is refused.
Result ApplyBotLevel(Settings& s, std::string_view v) {
    if (v != "easy" && v != "normal" && v != "hard") return Quoted(v) + " is not one of easy, normal, hard";
    s.botLevel = v;
    return std::nullopt;
}

Result ApplyLogLevel(Settings& s, std::string_view v) {
    // The error text below spells these names out again, so a change to the list needs the same
    // change there.
    static constexpr std::array<std::string_view, 7> kLevels = {"trace", "debug",    "info", "warn",
                                                                "error", "critical", "off"};
    if (std::find(kLevels.begin(), kLevels.end(), v) == kLevels.end()) {
        return Quoted(v) + " is not one of trace, debug, info, warn, error, critical, off";
    }
    s.logLevel = v;
    return std::nullopt;
}

// The row order is the order of the help. An empty value name marks a switch, and an empty config
// key keeps a setting out of the config file. The default column is only text for the help: a
// changed default in Settings, such as `windowWidth` behind "1280x720", must be changed here as
// well. Code that walks the table has to check `apply` for null before calling it.
constexpr SettingOption kOptions[] = {
    {"--help", "", "", "", "Print this text and exit.", "", nullptr},
    {"--config", "DISCSOCCER_CONFIG", "", "FILE", "Config file of key = value lines (# starts a comment).",
     "<config dir>/discsoccer.conf", nullptr},
    {"--server", "DISCSOCCER_SERVER", "server", "URL", "Game server address (ws:// or wss://).",
     "ws://127.0.0.1:3000", ApplyServer},
    {"--ads-game-id", "DISCSOCCER_ADS_GAME_ID", "ads-game-id", "ID",
     "Game identifier at the advertising service.", "0000000", ApplyAdsGameId},
    {"--ads-url", "DISCSOCCER_ADS_URL", "ads-url", "URL",
     "Address of the advertising service (http:// or https://).", "the game server's host", ApplyAdsUrl},
    {"--rewards-url", "DISCSOCCER_REWARDS_URL", "rewards-url", "URL",
     "Base address of the league reward pictures (http:// or https://).", "the --server address over http",
     ApplyRewardsUrl},
    {"--window", "DISCSOCCER_WINDOW", "window", "WxH", "Window size in pixels.", "1280x720", ApplyWindow},
    {"--data-dir", "DISCSOCCER_DATA_DIR", "data-dir", "DIR",
     "Folder for the prefs file and the stored credential.", "<config dir>", ApplyDataDir},
    {"--headless", "DISCSOCCER_HEADLESS", "headless", "", "Run without a window or audio device.", "off",
     ApplyHeadless},
    {"--control", "DISCSOCCER_CONTROL", "control", "",
     "Read JSON-line commands on standard input and answer on standard output.", "off", ApplyControl},
    {"--fixed-dt", "DISCSOCCER_FIXED_DT", "fixed-dt", "SECONDS",
     "Advance every frame by exactly this time, 0 to 1 s (0 = the real clock).", "0", ApplyFixedDt},
    {"--fps", "DISCSOCCER_FPS", "fps", "N",
     "Frames per second at most, in a window (where vsync does not pace it) and headless (0 = no cap).", "60",
     ApplyFps},
    {"--lockstep", "DISCSOCCER_LOCKSTEP", "lockstep", "",
     "With --control: run frames only while a \"wait\" command is pending (scripted play).", "off",
     ApplyLockstep},
    {"--bot", "DISCSOCCER_BOT", "bot", "", "Let the built-in bot player play.", "off", ApplyBot},
    {"--bot-name", "DISCSOCCER_BOT_NAME", "bot-name", "NAME", "Account name of the bot player.", "bot",
     ApplyBotName},
    {"--bot-level", "DISCSOCCER_BOT_LEVEL", "bot-level", "LEVEL",
     "How well the bot player plays: easy, normal or hard.", "normal", ApplyBotLevel},
    {"--remote-prediction", "DISCSOCCER_REMOTE_PREDICTION", "remote-prediction", "",
     "In a match, show the other players' discs where their reports say they are now (each report advanced "
     "by its measured age) instead of where they were.",
     "off", ApplyRemotePrediction},
    {"--log-level", "DISCSOCCER_LOG_LEVEL", "log-level", "LEVEL",
     "Least important log lines shown: trace, debug, info, warn, error, critical or off.", "info",
     ApplyLogLevel},
};

}  // namespace

std::string HttpAddressOf(std::string_view serverUrl) {
    const bool secure = serverUrl.starts_with("wss://");
    std::string_view rest = serverUrl.substr(secure ? 6 : serverUrl.starts_with("ws://") ? 5 : 0);
    return (secure ? "https://" : "http://") + std::string(rest.substr(0, rest.find_first_of("/?#")));
}

std::span<const SettingOption> SettingOptions() {
    return kOptions;
}

// Compares the full flag with its dashes, so "server" and "--server=x" both give nullptr. The
// result points into the constant table and stays valid for the whole run.
const SettingOption* FindOptionByFlag(std::string_view flag) {
    for (const auto& option : kOptions) {
        if (option.flag == flag) return &option;
    }
    return nullptr;
}

const SettingOption* FindOptionByConfigKey(std::string_view key) {
    for (const auto& option : kOptions) {
        // Rows that the config file cannot set have an empty key; without the first test an empty
        // `key` would find "--help", whose `apply` is null.
        if (!option.configKey.empty() && option.configKey == key) return &option;
    }
    return nullptr;
}

}  // namespace app
