#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// One "key = value" line of a config file.
struct ConfigEntry {
    std::string key;
    std::string value;
    int line = 0;  // 1-based
};

struct ConfigFileContents {
    std::vector<ConfigEntry> entries;   // in file order; a later line for the same key wins
    std::vector<std::string> warnings;  // "FILE:LINE: ..." for lines that were skipped
};

// Splits `text` into entries. Blank lines and lines starting with '#' are skipped, as is the rest of
// a line after a '#' that follows a blank; spaces around keys and values do not count. A line
// without '=' or without a key is skipped with a warning naming `fileName` and the line.
ConfigFileContents ParseConfigText(std::string_view text, std::string_view fileName);

}  // namespace app
