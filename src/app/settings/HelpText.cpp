/*
 * Builds the --help text from the option table, so a new row there shows up without an edit here.
 * After a fixed introduction, each row gives a line with flag and description, then an indented
 * line with its variable, key and default if it has at least one of them.
 */
#include <algorithm>
#include <string>

#include "SettingOptions.h"
#include "Settings.h"

namespace app {

std::string HelpText() {
    std::string text =
        "Usage: discsoccer [options]\n"
        "\n"
        "Each setting comes from the command line, else its environment variable, else the config file\n"
        "(\"key = value\" lines), else its default. <config dir> is $XDG_CONFIG_HOME/discsoccer, or\n"
        "~/.config/discsoccer when XDG_CONFIG_HOME is not set. Flags take their value as --flag VALUE or\n"
        "--flag=VALUE; switches are on when given, and take true/false (yes/no, on/off, 1/0) elsewhere.\n"
        "\n"
        "Options:\n";
    for (const auto& option : SettingOptions()) {
        std::string usage = "  " + std::string(option.flag);
        if (!option.valueName.empty()) usage += " " + std::string(option.valueName);
        constexpr size_t kColumn = 26;
        // The new size is at least one more than the old, so resize never cuts the text: "  --fps
        // N" (9 characters) is padded to 26, while a usage of 30 would get one space.
        usage.resize(std::max(usage.size() + 1, kColumn), ' ');
        text += usage + std::string(option.description) + "\n";

        std::string details;
        if (!option.env.empty()) details += "env " + std::string(option.env);
        if (!option.configKey.empty())
            details += (details.empty() ? "" : ", ") + ("key " + std::string(option.configKey));
        if (!option.defaultText.empty())
            details += (details.empty() ? "" : ", ") + ("default " + std::string(option.defaultText));
        if (!details.empty()) text += std::string(kColumn, ' ') + details + "\n";
    }
    return text;
}

}  // namespace app
