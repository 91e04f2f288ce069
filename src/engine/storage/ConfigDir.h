#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Reads one environment variable; none when it is unset. Injected so callers and tests can supply
// their own environment.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The real process environment (getenv).
EnvLookup ProcessEnv();

// The client's per-user folder: $XDG_CONFIG_HOME/discsoccer when that is an absolute path, else
// $HOME/.config/discsoccer (the password database's home when HOME is unset). Not created here.
std::filesystem::path DefaultConfigDir(const EnvLookup& env);
std::filesystem::path DefaultConfigDir();

}  // namespace engine
