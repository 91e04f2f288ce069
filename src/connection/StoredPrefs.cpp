/*
 * Routes each stored preference to one of two places, depending on whether a folder is open. With
 * one open, the password goes to the secret store and other keys go to the prefs file, which is
 * flushed after each change; without one, in-memory values answer by the same reading rules. The
 * switch is whether `prefs` is set in the single shared Store, so Open and Close move the class
 * between the two modes and the accessors test it on each call.
 */
#include "connection/StoredPrefs.h"

#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <variant>

#include "engine/storage/PasswordMigration.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SecretStore.h"

namespace {

constexpr std::string_view kPasswordKey = "password";

// The fallback while no folder is open: same rules, nothing written anywhere.
struct MemoryStore {
    // The variant remembers which type was written, so reading a key as the other type gives 0 or
    // "" instead of a conversion. The transparent std::less<> lets find take a string_view without
    // building a string.
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
    std::string secret;
    // Tells a stored empty password from none at all, which `secret` alone could not.
    bool hasSecret = false;
};

struct Store {
    std::unique_ptr<engine::Prefs> prefs;
    std::unique_ptr<engine::SecretStore> secrets;
    MemoryStore memory;
};

Store& S() {
    static Store store;
    return store;
}

}  // namespace

void StoredPrefs::Open(const std::filesystem::path& folder) {
    Open(folder, engine::OpenSecretStore(folder));
}

// Values set in memory before this call are dropped, not carried into the folder. Both stores must
// be in place before the migration, which works on the two together; a null `secrets` skips it.
void StoredPrefs::Open(const std::filesystem::path& folder, std::unique_ptr<engine::SecretStore> secrets) {
    Store& s = S();
    s.prefs = std::make_unique<engine::Prefs>(folder / "prefs.json");
    s.secrets = std::move(secrets);
    s.memory = {};
    if (s.secrets && engine::MigratePlainPassword(*s.prefs, *s.secrets))
        spdlog::info("prefs: moved the stored password into the {} store", s.secrets->Kind());
}

void StoredPrefs::Close() {
    Store& s = S();
    s.prefs.reset();
    s.secrets.reset();
    s.memory = {};
}

int StoredPrefs::GetInt(std::string_view key) {
    Store& s = S();
    if (s.prefs) return s.prefs->GetInt(key);
    auto it = s.memory.values.find(key);
    if (it == s.memory.values.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}

std::string StoredPrefs::GetString(std::string_view key) {
    Store& s = S();
    if (key == kPasswordKey) {
        if (s.prefs) {
            // With a folder open but no secret store the password reads as "", and the prefs file
            // is not consulted for it.
            if (!s.secrets) return {};
            return s.secrets->Load().value_or(std::string());
        }
        return s.memory.hasSecret ? s.memory.secret : std::string();
    }
    if (s.prefs) return s.prefs->GetString(key);
    auto it = s.memory.values.find(key);
    if (it == s.memory.values.end()) return {};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

bool StoredPrefs::HasKey(std::string_view key) {
    Store& s = S();
    if (key == kPasswordKey) {
        if (s.prefs) return s.secrets && s.secrets->Load().has_value();
        return s.memory.hasSecret;
    }
    if (s.prefs) return s.prefs->HasKey(key);
    return s.memory.values.find(key) != s.memory.values.end();
}

void StoredPrefs::SetInt(std::string_view key, int value) {
    Store& s = S();
    if (s.prefs) {
        s.prefs->SetInt(key, value);
        s.prefs->Flush();
        return;
    }
    s.memory.values.insert_or_assign(std::string(key), value);
}

void StoredPrefs::SetString(std::string_view key, std::string_view value) {
    Store& s = S();
    if (key == kPasswordKey) {
        if (s.prefs) {
            // A failed save is only logged: the caller gets no signal, and the password is not
            // written to the prefs file instead.
            if (!s.secrets || !s.secrets->Save(value))
                spdlog::error("prefs: the credential could not be stored; the next start will not sign in");
            return;
        }
        s.memory.secret = std::string(value);
        s.memory.hasSecret = true;
        return;
    }
    if (s.prefs) {
        s.prefs->SetString(key, value);
        s.prefs->Flush();
        return;
    }
    s.memory.values.insert_or_assign(std::string(key), std::string(value));
}

void StoredPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    if (key == kPasswordKey) {
        if (s.prefs) {
            if (s.secrets) s.secrets->Erase();
            // An older client may have left it in the plain file too.
            if (s.prefs->HasKey(key)) {
                s.prefs->DeleteKey(key);
                s.prefs->Flush();
            }
            return;
        }
        s.memory.secret.clear();
        s.memory.hasSecret = false;
        return;
    }
    if (s.prefs) {
        s.prefs->DeleteKey(key);
        s.prefs->Flush();
        return;
    }
    auto it = s.memory.values.find(key);
    if (it != s.memory.values.end()) s.memory.values.erase(it);
}

int StoredPrefs::ToggleInt(std::string_view key) {
    // Nonzero values all count as on: 0 or a missing key becomes 1, while 1 and 5 both become 0.
    int value = GetInt(key) == 0 ? 1 : 0;
    SetInt(key, value);
    return value;
}
