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

namespace {
// $HOME, else the password database's home folder, else the working folder. Built as paths, not by
// assigning to a string: GCC 12 reports a false -Wrestrict for that assignment at -O3.
std::filesystem::path HomeDir(const EnvLookup& env) {
    if (auto value = env("HOME"); value && !value->empty()) return std::filesystem::path(*value);
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return std::filesystem::path(entry->pw_dir);
    return std::filesystem::path(".");
}
}  // namespace

std::filesystem::path DefaultConfigDir(const EnvLookup& env) {
    // Relative XDG paths are to be ignored, as are empty ones.
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
        return std::filesystem::path(*xdg) / "discsoccer";
    }
    return HomeDir(env) / ".config" / "discsoccer";
}

std::filesystem::path DefaultConfigDir() {
    return DefaultConfigDir(ProcessEnv());
}

}  // namespace engine
