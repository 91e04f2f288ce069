/*
 * Indexes an assets folder and answers lookups by name. Load walks the sprite groups, then the
 * sounds, templates and scenes, and stops at the first problem with a message in error; whatever
 * was indexed before it stays in the maps. Pictures and sounds are checked by their headers alone,
 * while JSON files are parsed in full. Sprites and clips are owned by their maps, and groups_
 * holds plain pointers to the same sprites, so what the getters hand out depends on this object
 * staying alive.
 */
#include "Resources.h"

#include <spdlog/spdlog.h>
#include <cstring>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

// Needs just the first 24 bytes: signature (8), chunk length (4), "IHDR" (4), then width at offset
// 16 and height at 20.
bool ReadPngSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(h, kSig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    // Joins four bytes with the highest first: 00 00 01 00 gives 256. A set top bit gives a
    // negative int, which the range test below refuses.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    width = be(16);
    height = be(20);
    return width > 0 && height > 0 && width < 16384 && height < 16384;
}

// Walks the chunks after the 12-byte RIFF header until "data" and divides its size by the byte
// rate from "fmt ": 88200 bytes at 176400 a second last 0.5 s. "fmt " must come first, or the rate
// is still 0 and the file is refused.
bool ReadWavLength(const fs::path& file, float& seconds) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        // WAV numbers are little-endian and are copied as they are, so this relies on a
        // little-endian machine.
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return false;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return false;
            std::memcpy(&byteRate, fmt + 8, 4);
            // 16 bytes of the chunk are already read, and an odd-sized chunk is followed by a pad
            // byte: a size of 18 skips 2 more, and so does 17.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (byteRate == 0) return false;
            seconds = static_cast<float>(size) / static_cast<float>(byteRate);
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}

Resources::Resources(fs::path assetsDir) : dir_(std::move(assetsDir)) {}

namespace {
bool ReadJson(const fs::path& file, json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // With exceptions off, bad input comes back as a discarded value instead of a throw.
    out = json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return false;
    }
    return true;
}
}  // namespace

bool Resources::LoadGroup(const fs::path& folder, std::string& error) {
    std::string group = folder.filename().string();
    fs::path manifestPath = folder / "manifest.json";
    json manifest;
    if (!ReadJson(manifestPath, manifest, error)) return false;
    if (!manifest.is_object() || !manifest.contains("sprites") || !manifest["sprites"].is_array()) {
        error = manifestPath.string() + ": \"sprites\" must be an array of names";
        return false;
    }
    const json* borders = manifest.contains("borders") ? &manifest["borders"] : nullptr;
    if (borders && !borders->is_object()) {
        error = manifestPath.string() + ": \"borders\" must be an object";
        return false;
    }
    // Cleared so that loading a group again does not list its sprites twice.
    auto& list = groups_[group];
    list.clear();
    for (const json& entry : manifest["sprites"]) {
        if (!entry.is_string() || entry.get<std::string>().empty()) {
            error = manifestPath.string() + ": a sprite name is not a text";
            return false;
        }
        std::string name = entry.get<std::string>();
        auto sprite = std::make_unique<Sprite>();
        sprite->name = group + "/" + name;
        sprite->file = (folder / (name + ".png")).string();
        if (!ReadPngSize(sprite->file, sprite->width, sprite->height)) {
            error = sprite->file + ": missing or not a PNG picture (sprite \"" + sprite->name + "\")";
            return false;
        }
        // Borders are keyed by the bare name from the manifest, not by "group/name"; a sprite
        // without an entry keeps its default border.
        if (borders && borders->contains(name)) {
            const json& b = (*borders)[name];
            if (!b.is_array() || b.size() != 4) {
                error = manifestPath.string() + ": border of \"" + name + "\" must be four numbers";
                return false;
            }
            for (size_t i = 0; i < 4; ++i) {
                if (!b[i].is_number()) {
                    error = manifestPath.string() + ": border of \"" + name + "\" must be four numbers";
                    return false;
                }
                sprite->border[i] = b[i].get<int>();
            }
        }
        // The raw pointer is taken before ownership moves to sprites_; moving the unique_ptr
        // leaves the Sprite where it is.
        list.push_back(sprite.get());
        sprites_[sprite->name] = std::move(sprite);
    }
    return true;
}

bool Resources::LoadJsonFolder(const fs::path& folder, std::map<std::string, json, std::less<>>& into,
                               std::string& error) {
    // A missing folder counts as empty, not as an error.
    if (!fs::is_directory(folder)) return true;
    for (auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        json j;
        if (!ReadJson(entry.path(), j, error)) return false;
        if (!j.is_object()) {
            error = entry.path().string() + ": must hold one object";
            return false;
        }
        // The key is the file name without its extension: Main.json is found as "Main".
        into[entry.path().stem().string()] = std::move(j);
    }
    return true;
}

bool Resources::Load(std::string& error) {
    std::error_code ec;
    if (dir_.empty() || !fs::is_directory(dir_, ec)) {
        error = "assets folder not found: " + dir_.string();
        return false;
    }
    fs::path sprites = dir_ / "sprites";
    // Each subfolder is a group and must hold a manifest; loose files here are passed over.
    if (fs::is_directory(sprites))
        for (auto& entry : fs::directory_iterator(sprites))
            if (entry.is_directory() && !LoadGroup(entry.path(), error)) return false;
    fs::path sounds = dir_ / "sounds";
    if (fs::is_directory(sounds))
        for (auto& entry : fs::directory_iterator(sounds)) {
            if (entry.path().extension() != ".wav") continue;
            auto clip = std::make_unique<AudioClip>();
            clip->name = entry.path().stem().string();
            clip->file = entry.path().string();
            if (!ReadWavLength(clip->file, clip->length)) {
                error = clip->file + ": not a PCM WAV sound (clip \"" + clip->name + "\")";
                return false;
            }
            clips_[clip->name] = std::move(clip);
        }
    return LoadJsonFolder(dir_ / "templates", templates_, error) &&
           LoadJsonFolder(dir_ / "scenes", scenes_, error);
}

// The maps compare with std::less<>, so a string_view is looked up without building a std::string.
const Sprite* Resources::GetSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

const std::vector<const Sprite*>& Resources::GetGroup(std::string_view group) const {
    // Shared empty list, so that an unknown group still has something to return a reference to.
    static const std::vector<const Sprite*> kEmpty;
    auto it = groups_.find(group);
    return it == groups_.end() ? kEmpty : it->second;
}

const AudioClip* Resources::GetClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

const json* Resources::GetTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

const json* Resources::GetScene(std::string_view name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

std::vector<std::string> Resources::SceneNames() const {
    std::vector<std::string> names;
    for (auto& [n, _] : scenes_) names.push_back(n);
    return names;
}

std::vector<std::string> Resources::TemplateNames() const {
    std::vector<std::string> names;
    for (auto& [n, _] : templates_) names.push_back(n);
    return names;
}

std::string Resources::FontPath(bool bold) const {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"}) {
        std::string p = std::string(dir) + file;
        if (fs::exists(p)) return p;
    }
    // Last resort, returned without checking that the file exists, so the caller must cope with a
    // font that fails to open.
    fs::path own = dir_ / "fonts" / file;
    return own.string();
}

}  // namespace engine
