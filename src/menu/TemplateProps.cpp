/*
 * Type-checks JSON values before copying them out. Sprite and Clip read their name through String,
 * which reports a wrong type, and then look it up in the app's resources.
 */
#include "TemplateProps.h"

#include "engine/App.h"

using nlohmann::json;

namespace {
// The result is always false, so a reader can set the message and fail in one statement.
bool Fail(std::string& error, const char* key, const std::string& what) {
    error = std::string("\"") + key + "\" " + what;
    return false;
}
}  // namespace

bool PropReader::String(const char* key, std::string& out) {
    if (!props.contains(key)) return true;
    if (!props[key].is_string()) return Fail(error, key, "must be a text");
    out = props[key].get<std::string>();
    return true;
}

bool PropReader::Strings(const char* key, std::vector<std::string>& out) {
    if (!props.contains(key)) return true;
    const json& v = props[key];
    if (!v.is_array()) return Fail(error, key, "must be an array of texts");
    // From here the previous list is gone: ["a", 1] fails with `out` holding just "a", while []
    // succeeds and leaves it empty.
    out.clear();
    for (const json& s : v) {
        if (!s.is_string()) return Fail(error, key, "must be an array of texts");
        out.push_back(s.get<std::string>());
    }
    return true;
}

bool PropReader::Sprite(const char* key, const engine::Sprite*& out) {
    std::string name;
    if (!String(key, name)) return false;
    // An absent key and an empty text both end here, with `out` unchanged.
    if (name.empty()) return true;
    out = engine::App::Exists() ? engine::App::Get().resources().GetSprite(name) : nullptr;
    if (!out) return Fail(error, key, "names an unknown sprite \"" + name + "\"");
    return true;
}

bool PropReader::Clip(const char* key, const engine::AudioClip*& out) {
    std::string name;
    if (!String(key, name)) return false;
    if (name.empty()) return true;
    // With no App, any non-empty name counts as unknown; on failure `out` is null, not its earlier
    // value.
    out = engine::App::Exists() ? engine::App::Get().resources().GetClip(name) : nullptr;
    if (!out) return Fail(error, key, "names an unknown sound \"" + name + "\"");
    return true;
}
