#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Sprite.h"

namespace engine {

// The application's art and data under the assets folder: sprite groups (sprites/<group>/manifest.json),
// sounds (sounds/<name>.wav), UI templates (templates/<Name>.json) and scenes (scenes/<Name>.json).
// Everything is indexed at start; pictures and sounds are decoded on first use.
class Resources {
  public:
    explicit Resources(std::filesystem::path assetsDir = {});

    // Reads every manifest and checks every file; false with one line naming the file and the element.
    bool Load(std::string& error);
    const std::filesystem::path& dir() const { return dir_; }

    // "<group>/<name>"; nullptr when unknown.
    const Sprite* GetSprite(std::string_view name) const;
    // The sprites of a group in manifest order (empty when unknown).
    const std::vector<const Sprite*>& GetGroup(std::string_view group) const;
    const AudioClip* GetClip(std::string_view name) const;
    // A UI template or scene description, parsed once; nullptr when unknown.
    const nlohmann::json* GetTemplate(std::string_view name) const;
    const nlohmann::json* GetScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateNames() const;

    // Path of a font file (DejaVu from the system).
    std::string FontPath(bool bold) const;

  private:
    bool LoadGroup(const std::filesystem::path& folder, std::string& error);
    bool LoadJsonFolder(const std::filesystem::path& folder,
                        std::map<std::string, nlohmann::json, std::less<>>& into, std::string& error);

    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::vector<const Sprite*>, std::less<>> groups_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, nlohmann::json, std::less<>> templates_;
    std::map<std::string, nlohmann::json, std::less<>> scenes_;
};

// Reads the size of a PNG file from its header; false if it is not a PNG.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height);
// Reads the length of a PCM WAV file in seconds; false if it is not one.
bool ReadWavLength(const std::filesystem::path& file, float& seconds);

}  // namespace engine
