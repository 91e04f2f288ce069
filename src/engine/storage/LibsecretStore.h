#pragma once

#include <chrono>
#include <string>

#include "SecretStore.h"

namespace engine {

// The secret in the desktop's Secret Service (schema "org.discsoccer.Credential"), keyed by the data
// folder so that two data folders keep separate credentials. Calls block the caller while the
// service answers (an unlock prompt may appear on a desktop).
class LibsecretStore final : public SecretStore {
  public:
    // `folder`: the absolute data folder.
    explicit LibsecretStore(std::string folder);

    std::optional<std::string> Load() override;
    bool Save(std::string_view secret) override;
    bool Erase() override;
    std::string_view Kind() const override { return "libsecret"; }

  private:
    std::string folder_;
};

// True when a session bus exists and a Secret Service on it answers within `timeout` with a default
// collection it can use without a prompt nobody could see. Never waits much longer than `timeout`.
bool SecretServiceAnswers(std::chrono::milliseconds timeout);

}  // namespace engine
