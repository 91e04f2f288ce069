#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Protected storage for the one secret the client keeps: the server's "password" credential.
// Implementations never log the secret and never put it in the prefs file. Main thread only.
class SecretStore {
  public:
    virtual ~SecretStore() = default;
    // The stored secret; none when nothing is stored or it cannot be read.
    virtual std::optional<std::string> Load() = 0;
    // Replaces the stored secret; false (and one log line) when it could not be stored.
    virtual bool Save(std::string_view secret) = 0;
    // Forgets the secret; true when none is stored afterwards.
    virtual bool Erase() = 0;
    // "libsecret" or "file", for logs and tests.
    virtual std::string_view Kind() const = 0;
};

// The store for the data folder `folder`: the desktop's Secret Service when one answers within a
// moment, else a file readable only by the user in that folder ("credential"). The environment
// variable DISCSOCCER_SECRET_STORE=file forces the file (tests and CI use it).
std::unique_ptr<SecretStore> OpenSecretStore(const std::filesystem::path& folder);

}  // namespace engine
