#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persistent key/value store of integers and strings (one JSON object in one file). A missing
// key, or one holding the other kind, reads as 0 or "". Changes stay in memory until Flush, which
// replaces the file atomically. Main thread only.
class Prefs {
  public:
    // Loads `file` (a missing file is an empty store). A damaged file is reported with one log line,
    // moved aside as "<file>.damaged-<time>" and replaced by an empty store; a value of the wrong
    // kind is dropped alone, with the rest kept.
    explicit Prefs(std::filesystem::path file);
    // Writes pending changes, as an application does when it quits.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    // "password" is refused (logged): the credential belongs in the SecretStore.
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Writes the store if anything changed since the last write; false (and one log line) on failure,
    // in which case the changes stay pending.
    bool Flush();

    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file was moved during loading; empty when it was not.
    const std::filesystem::path& DamagedBackup() const { return damagedBackup_; }

  private:
    using Value = std::variant<int, std::string>;

    void Load();
    void SetAside(const std::string& reason);

    std::filesystem::path file_;
    std::filesystem::path damagedBackup_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
