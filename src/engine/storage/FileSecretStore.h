#pragma once

#include <filesystem>

#include "SecretStore.h"

namespace engine {

// The secret as the whole content of one file (default "credential" in the data folder, beside the
// prefs but apart from them), mode 0600 from its creation on and replaced atomically.
class FileSecretStore final : public SecretStore {
  public:
    explicit FileSecretStore(std::filesystem::path file);

    std::optional<std::string> Load() override;
    bool Save(std::string_view secret) override;
    bool Erase() override;
    std::string_view Kind() const override { return "file"; }

    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
};

}  // namespace engine
