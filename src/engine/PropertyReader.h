#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Math.h"

namespace engine {

struct AudioClip;
struct Sprite;

// Reads optional keys of a JSON description (a template element, a component's properties). A missing
// key leaves the value as it is; a key of the wrong kind sets `error` to one line naming it (after
// `where`, the element, when that is not empty) and the call returns false.
struct PropertyReader {
    // `where` for a description that names no element (a component's properties: the template loader
    // puts the element before the message).
    static inline const std::string kNoElement;

    const nlohmann::json& j;
    const std::string& where;
    std::string& error;

    bool Fail(const std::string& key, const char* what);
    bool Float(const char* key, float& out);
    bool NonNegative(const char* key, float& out);
    bool Positive(const char* key, float& out);
    bool Int(const char* key, int& out);
    bool Bool(const char* key, bool& out);
    bool String(const char* key, std::string& out);
    bool Strings(const char* key, std::vector<std::string>& out);  // an array of texts
    bool Vec(const char* key, Vec2& out);
    bool Bits(const char* key, uint16_t& out);  // a whole number 0..65535
    bool Colour(const char* key, Color& out);   // "#rrggbb" or "#rrggbbaa"
    // A sprite or sound named in the loaded resources; an empty name leaves `out` as it is.
    bool SpriteRef(const char* key, const Sprite*& out);
    bool ClipRef(const char* key, const AudioClip*& out);
};

}  // namespace engine
