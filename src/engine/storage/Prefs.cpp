/*
 * Holds the prefs in a sorted map between one load in the constructor and later flushes. Getters
 * and setters touch only `values_`; `dirty_` records that the map differs from what the file
 * should hold, and Flush does nothing without it. Loading can also set `dirty_`, when SetAside has
 * moved the original away and some values survived.
 */
#include "Prefs.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "AtomicFile.h"

namespace engine {
namespace {

// The one secret never goes into this plain file; see SecretStore.
constexpr std::string_view kCredentialKey = "password";

std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 15 characters for a four-digit year, so the buffer has room to spare.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

Prefs::~Prefs() {
    // A failed write here is logged by Flush, but the pending changes end with the object.
    if (dirty_) Flush();
}

int Prefs::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // get_if gives null when the key holds a string, which turns a kind mismatch into 0 instead of
    // an exception.
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : 0;
}

std::string Prefs::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string();
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // Variants are equal only when both kind and value match, so writing 5 over the text "5" still
    // counts as a change.
    if (it != values_.end() && it->second == Value(value)) return;
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (key == kCredentialKey) {
        spdlog::error(
            "prefs: refused to store \"{}\" in the plain prefs file; it belongs in the secret store",
            kCredentialKey);
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        const std::string* old = std::get_if<std::string>(&it->second);
        if (old != nullptr && *old == value) return;
    }
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

bool Prefs::Flush() {
    if (!dirty_) return true;
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // Integers become JSON numbers and strings become JSON texts, which is how Load tells the
        // two kinds apart again.
        std::visit([&object, &k = key](const auto& v) { object[k] = v; }, value);
    }
    std::string error;
    if (!AtomicWriteFile(file_, object.dump(2) + "\n", 0644, &error)) {
        spdlog::error("prefs: could not save {}: {}", file_.string(), error);
        return false;
    }
    // Cleared only after the write succeeded, so a failed flush can be repeated.
    dirty_ = false;
    return true;
}

void Prefs::Load() {
    std::string error;
    bool missing = false;
    std::optional<std::string> text = ReadWholeFile(file_, &error, &missing);
    if (!text) {
        // A first run has no file; anything else (a folder in the way, no permission) is worth a line.
        if (!missing) spdlog::error("prefs: {}; starting with defaults", error);
        return;
    }

    // With exceptions off, a syntax error yields a discarded value, checked next.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        SetAside("it is not valid JSON");
        return;
    }
    if (!root.is_object()) {
        SetAside("it does not hold a JSON object");
        return;
    }

    std::string dropped;
    // Unlike SetString, loading accepts a "password" entry, because MigratePlainPassword has to
    // find it here before it can move it to the secret store.
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max()) {
            values_.emplace(key, value.get<int>());
        } else {
            dropped += (dropped.empty() ? "\"" : ", \"") + key + "\"";
        }
    }
    if (!dropped.empty()) {
        // The dropped values would be lost at the next flush, so the original is kept aside too.
        SetAside("these values are neither whole numbers nor texts: " + dropped);
    }
}

void Prefs::SetAside(const std::string& reason) {
    std::filesystem::path backup = file_;
    backup += ".damaged-" + TimeStamp();
    std::error_code ec;
    // The time stamp has one-second resolution and a POSIX rename replaces an existing target, so
    // a taken name gets "-1", "-2" and so on to keep earlier backups.
    for (int n = 1; std::filesystem::exists(backup, ec) && n < 100; ++n) {
        backup = file_;
        backup += ".damaged-" + TimeStamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(file_, backup, ec);
    // The file stays where it was and `dirty_` is still false, so quitting without a change does
    // not overwrite it.
    if (ec) {
        spdlog::error("prefs: {} is damaged ({}) and could not be kept aside ({}); using defaults",
                      file_.string(), reason, ec.message());
        return;
    }
    damagedBackup_ = backup;
    // For {"a": 1, "b": 1.5}, Load has kept "a" and dropped "b", so this is true and the next
    // flush writes a new file with "a" alone. For invalid JSON the map is empty and nothing is
    // pending.
    const bool partial = !values_.empty();
    spdlog::error("prefs: {} is damaged ({}); kept it as {} and {}", file_.string(), reason, backup.string(),
                  partial ? "dropped those values" : "started with defaults");
    // The surviving values must reach the file again, since the original has been moved away.
    dirty_ = partial;
}

}  // namespace engine
