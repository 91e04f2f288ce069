#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
struct AudioClip;
struct Sprite;
}  // namespace engine

// Reads the properties of a menu component from its template entry; a missing key keeps the default, a
// value of the wrong kind (or an unknown sprite or sound) fails with `error` naming the key.
struct PropReader {
    const nlohmann::json& props;
    std::string& error;

    bool String(const char* key, std::string& out);
    bool Strings(const char* key, std::vector<std::string>& out);
    bool Sprite(const char* key, const engine::Sprite*& out);
    bool Clip(const char* key, const engine::AudioClip*& out);
};
