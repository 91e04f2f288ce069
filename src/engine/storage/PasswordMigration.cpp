#include "PasswordMigration.h"

#include <spdlog/spdlog.h>

namespace engine {

bool MigratePlainPassword(Prefs& prefs, SecretStore& secrets) {
    constexpr std::string_view kKey = "password";
    if (!prefs.HasKey(kKey)) return false;

    const std::string plain = prefs.GetString(kKey);
    // An empty (or non-text) entry holds nothing worth keeping, only the stale key.
    if (!plain.empty() && !secrets.Save(plain)) {
        spdlog::error("prefs: could not move the stored password into the {} store; keeping it for now",
                      secrets.Kind());
        return false;
    }
    prefs.DeleteKey(kKey);
    prefs.Flush();
    if (!plain.empty()) spdlog::info("prefs: moved the stored password into the {} store", secrets.Kind());
    return !plain.empty();
}

}  // namespace engine
