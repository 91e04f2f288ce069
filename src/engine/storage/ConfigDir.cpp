#include "ConfigDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

EnvLookup ProcessEnv() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

std::filesystem::path DefaultConfigDir(const EnvLookup& env) {
    // Relative XDG paths are to be ignored, as are empty ones.
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
        return std::filesystem::path(*xdg) / "discsoccer";
    }
    std::string home;
    if (auto value = env("HOME"); value && !value->empty()) {
        home = *value;
    } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        home = entry->pw_dir;
    } else {
        home = ".";
    }
    return std::filesystem::path(home) / ".config" / "discsoccer";
}

std::filesystem::path DefaultConfigDir() {
    return DefaultConfigDir(ProcessEnv());
}

}  // namespace engine
