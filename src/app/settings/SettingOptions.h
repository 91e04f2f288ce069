#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Settings.h"

namespace app {

// One setting as the user can give it: a flag, an environment variable, a config file key.
struct SettingOption {
    std::string_view flag;         // "--server"
    std::string_view env;          // "DISCSOCCER_SERVER"; empty when there is none
    std::string_view configKey;    // "server"; empty when the config file cannot set it
    std::string_view valueName;    // "URL"; empty for a switch, which takes no value on the command line
    std::string_view description;  // one sentence for --help
    std::string_view defaultText;  // the default as --help shows it
    // Stores `value` into the settings; an error text (without the source's name) when it is bad.
    std::optional<std::string> (*apply)(Settings& settings, std::string_view value);
};

// All settings, in the order --help lists them. --help and --config are handled by ParseSettings
// and have no `apply`.
std::span<const SettingOption> SettingOptions();
const SettingOption* FindOptionByFlag(std::string_view flag);
const SettingOption* FindOptionByConfigKey(std::string_view key);

// The HTTP address of the game server at `serverUrl` (ws:// or wss://): the same host and port over
// http:// or https://, without a path.
std::string HttpAddressOf(std::string_view serverUrl);

}  // namespace app
