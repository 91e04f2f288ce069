/*
 * Picks where the secret lives and hands the caller ownership of the matching store. The Secret
 * Service is probed once here; the choice then holds for the returned object.
 */
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "FileSecretStore.h"
#include "LibsecretStore.h"
#include "SecretStore.h"

namespace engine {

std::unique_ptr<SecretStore> OpenSecretStore(const std::filesystem::path& folder) {
    std::error_code ec;
    // The path text becomes the Secret Service lookup key, so "/a/./data" and "/a/data" must come
    // out the same.
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) absolute = folder;

    const char* forced = std::getenv("DISCSOCCER_SECRET_STORE");
    const std::string_view choice = forced != nullptr ? forced : "";
    // Unset, empty and "auto" probe silently; an unknown value warns and then probes too.
    if (choice != "file") {
        if (!choice.empty() && choice != "auto") {
            spdlog::warn(
                "credential: DISCSOCCER_SECRET_STORE=\"{}\" is not \"file\" or \"auto\"; choosing "
                "automatically",
                choice);
        }
        if (SecretServiceAnswers(std::chrono::seconds(2))) {
            spdlog::info("credential: kept in the Secret Service");
            return std::make_unique<LibsecretStore>(absolute.string());
        }
    }
    spdlog::info("credential: kept in {} (readable only by this user)", (absolute / "credential").string());
    return std::make_unique<FileSecretStore>(absolute / "credential");
}

}  // namespace engine
