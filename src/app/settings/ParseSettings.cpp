/*
 * Collects raw values from the command line, the environment and the config file into three
 * separate lists, then applies them to one Settings object from weakest to strongest. The flags
 * and the environment have to be read first, because either may name the config file. Checking a
 * value is left to the `apply` function of its option, and the recorded source is put in front of
 * the error text. Defaults that depend on other settings are filled in last. A failure in any step
 * ends the whole parse without a result.
 */
#include <system_error>
#include <utility>

#include "ConfigFile.h"
#include "SettingOptions.h"
#include "Settings.h"
#include "engine/storage/AtomicFile.h"

namespace app {
namespace {

// A value for one setting and where it came from, for error messages ("--window", "DISCSOCCER_WINDOW",
// "/home/a/.config/discsoccer/discsoccer.conf:3: window").
struct GivenValue {
    // Points into the static option table, so it stays valid for the whole run and is not owned
    // here.
    const SettingOption* option;
    std::string value;
    std::string source;
};

// Returns false so that a caller can report and leave in one statement: `return Fail(error, ...)`.
bool Fail(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
}

bool ReadFlags(int argc, const char* const* argv, std::vector<GivenValue>& given, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!arg.starts_with("--")) {
            return Fail(error, "unexpected argument \"" + std::string(arg) + "\" (see --help)");
        }
        // Only the first '=' separates, so a value may contain more of them. For "--fps=30" the
        // name is "--fps" (5 characters) and the value starts at index 6; without '=' the name is
        // the whole argument.
        std::string_view name = arg.substr(0, arg.find('='));
        const bool inlineValue = name.size() < arg.size();
        const SettingOption* option = FindOptionByFlag(name);
        if (option == nullptr) return Fail(error, "unknown flag " + std::string(name) + " (see --help)");

        std::string value;
        if (inlineValue) {
            value = arg.substr(name.size() + 1);
        } else if (option->valueName.empty()) {
            // A switch never takes the next argument: "--bot false" fails on the stray "false",
            // while "--bot=false" turns the bot off.
            value = "true";  // a switch
        } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
            // Advancing `i` keeps the loop from reading the value as an argument of its own. A
            // value that begins with "--" is not accepted in this form and has to be written as
            // --flag=VALUE.
            value = argv[++i];
        } else {
            return Fail(error, std::string(name) + " needs a value (" + std::string(option->valueName) + ")");
        }
        given.push_back({option, std::move(value), std::string(name)});
    }
    return true;
}

void ReadEnvironment(const engine::EnvLookup& env, std::vector<GivenValue>& given) {
    for (const auto& option : SettingOptions()) {
        if (option.env.empty()) continue;
        // An empty variable counts as unset, as shells make it easy to leave one empty.
        if (auto value = env(std::string(option.env)); value && !value->empty()) {
            // `option` refers to an element of the static table, not to a loop copy, so its
            // address may be kept.
            given.push_back({&option, *value, std::string(option.env)});
        }
    }
}

// The config file named by --config or DISCSOCCER_CONFIG must exist; the default one may be absent.
bool ReadConfigFile(const std::filesystem::path& file, bool required, std::vector<GivenValue>& given,
                    std::vector<std::string>& warnings, const std::string& namedBy, std::string* error) {
    std::string readError;
    bool missing = false;
    std::optional<std::string> text = engine::ReadWholeFile(file, &readError, &missing);
    if (!text) {
        // Only absence is forgiven. A default file that exists but cannot be read is still an
        // error.
        if (missing && !required) return true;
        return Fail(error, (namedBy.empty() ? "config file" : namedBy) + ": " + readError);
    }
    ConfigFileContents contents = ParseConfigText(*text, file.string());
    warnings.insert(warnings.end(), contents.warnings.begin(), contents.warnings.end());
    for (auto& entry : contents.entries) {
        const std::string where = file.string() + ":" + std::to_string(entry.line);
        const SettingOption* option = FindOptionByConfigKey(entry.key);
        if (option == nullptr) {
            // An unknown key is only a warning, whereas an unknown flag stops the parse.
            warnings.push_back(where + ": unknown setting \"" + entry.key + "\" ignored");
            continue;
        }
        given.push_back({option, std::move(entry.value), where + ": " + entry.key});
    }
    return true;
}

// Later entries replace earlier ones, so a repeated flag counts with its last value, as it does
// when the layers are applied. No result means not given, which differs from an empty value.
std::optional<std::string> LastValueOf(const std::vector<GivenValue>& given, std::string_view flag) {
    std::optional<std::string> found;
    for (const auto& g : given) {
        if (g.option->flag == flag) found = g.value;
    }
    return found;
}

}  // namespace

std::optional<Settings> ParseSettings(int argc, const char* const* argv, const engine::EnvLookup& env,
                                      std::string* error) {
    Settings settings;
    // Help is looked for before anything is checked, so it works next to a bad flag or a broken
    // config file. The other settings then keep their defaults.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            settings.help = true;
            return settings;
        }
    }

    std::vector<GivenValue> flags;
    if (!ReadFlags(argc, argv, flags, error)) return std::nullopt;
    std::vector<GivenValue> environment;
    ReadEnvironment(env, environment);

    const std::filesystem::path configDir = engine::DefaultConfigDir(env);
    bool configRequired = true;
    std::string configNamedBy = "--config";
    std::optional<std::string> configFile = LastValueOf(flags, "--config");
    if (!configFile) {
        configFile = LastValueOf(environment, "--config");
        configNamedBy = "DISCSOCCER_CONFIG";
    }
    if (!configFile) {
        configFile = (configDir / "discsoccer.conf").string();
        configRequired = false;
        configNamedBy.clear();
    }
    settings.configFile = *configFile;
    std::vector<GivenValue> fromFile;
    if (!ReadConfigFile(settings.configFile, configRequired, fromFile, settings.warnings, configNamedBy,
                        error)) {
        return std::nullopt;
    }

    // Lowest precedence first, so that each later layer overwrites the one before.
    for (const auto* layer : {&fromFile, &environment, &flags}) {
        // Each value is checked, even one that a stronger layer replaces: "fps = abc" in the
        // config file is an error although --fps 30 is given.
        for (const auto& g : *layer) {
            // --help and --config have no `apply`; the config path has already been used above.
            if (g.option->apply == nullptr) continue;
            if (auto bad = g.option->apply(settings, g.value)) {
                Fail(error, g.source + ": " + *bad);
                return std::nullopt;
            }
        }
    }

    // Has to wait until all layers are applied, since it depends on the final server address.
    if (settings.rewardsUrl.empty()) settings.rewardsUrl = HttpAddressOf(settings.serverUrl);
    if (settings.dataDir.empty()) settings.dataDir = configDir;
    std::error_code ec;
    // A relative folder counts from the working directory, even when it comes from the config
    // file. With the working directory /home/a, "../x" becomes /home/x. The error_code overload
    // does not throw; on failure the path stays as it was.
    if (auto absolute = std::filesystem::absolute(settings.dataDir, ec); !ec) {
        settings.dataDir = absolute.lexically_normal();
    }
    return settings;
}

}  // namespace app

namespace app {

std::string AdsServiceUrl(const Settings& settings) {
    if (!settings.adsUrl.empty()) return settings.adsUrl;
    const std::string& server = settings.serverUrl;
    bool secure = server.starts_with("wss://");
    std::string_view rest = std::string_view(server).substr(secure ? 6 : server.starts_with("ws://") ? 5 : 0);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    return std::string(secure ? "https://" : "http://") + std::string(rest);
}

}  // namespace app
