#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class SecretStore;
}

// The stored preferences of the client ("autoLogin", "username", "password", "music", "sound",
// "control", "language"). "password" lives in the protected secret store, everything else in the
// prefs file; every change is written at once. Missing keys read as 0 or "". Main thread only.
//
// Until Open is called (unit tests, or before the app has configured itself) the values live in
// memory only.
class StoredPrefs {
  public:
    // Uses "<folder>/prefs.json" and the folder's secret store, and moves a plain "password" left by an
    // older client into the secret store.
    static void Open(const std::filesystem::path& folder);
    // The same with a given secret store (tests).
    static void Open(const std::filesystem::path& folder, std::unique_ptr<engine::SecretStore> secrets);
    // Back to the in-memory store, empty.
    static void Close();

    static int GetInt(std::string_view key);
    static std::string GetString(std::string_view key);
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    // Writes 1 when the stored value is 0, else 0 (the settings toggles); returns the new value.
    static int ToggleInt(std::string_view key);
};
