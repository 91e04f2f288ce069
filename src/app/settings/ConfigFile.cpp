/*
 * Turns config text into key/value entries plus warnings in a single pass, without knowing which
 * keys exist. Each line is trimmed and stripped of its comment as a view into the caller's text,
 * then split at its first '='. Strings are copied only when an entry or a warning is stored, so
 * the result outlives the text.
 */
#include "ConfigFile.h"

namespace app {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "# ..." after a blank is a comment; a '#' inside a word (a URL fragment) is kept.
std::string_view WithoutComment(std::string_view line) {
    // A value that itself starts with '#' is cut too: "name = #1" ends up with an empty value.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

}  // namespace

ConfigFileContents ParseConfigText(std::string_view text, std::string_view fileName) {
    ConfigFileContents contents;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark from some editors
    int lineNumber = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // The outer Trim removes the blanks left in front of a cut comment: "fps = 30  # cap"
        // becomes "fps = 30  " and then "fps = 30".
        std::string_view line = Trim(WithoutComment(Trim(text.substr(pos, end - pos))));
        pos = end + 1;
        ++lineNumber;
        if (line.empty()) continue;

        const size_t equals = line.find('=');
        std::string_view key =
            equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
        // Skipping here also protects the split below: without '=', `equals` is npos and npos + 1
        // wraps to 0, which would store the whole line as the value.
        if (key.empty()) {
            contents.warnings.push_back(std::string(fileName) + ":" + std::to_string(lineNumber) +
                                        ": expected \"key = value\"; line ignored");
            continue;
        }
        contents.entries.push_back(
            {std::string(key), std::string(Trim(line.substr(equals + 1))), lineNumber});
    }
    return contents;
}

}  // namespace app
