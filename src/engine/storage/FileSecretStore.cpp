/*
 * Keeps the secret as the entire content of one file, going through the shared whole-file read and
 * atomic write helpers. Failures are logged with the helper's message, not the secret.
 */
#include "FileSecretStore.h"

#include <spdlog/spdlog.h>

#include <system_error>

#include "AtomicFile.h"

namespace engine {

FileSecretStore::FileSecretStore(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::string> FileSecretStore::Load() {
    std::string error;
    bool missing = false;
    std::optional<std::string> secret = ReadWholeFile(file_, &error, &missing);
    // No file yet just means nothing is stored, so only other read failures are logged.
    if (!secret && !missing) spdlog::error("credential: {}", error);
    return secret;
}

bool FileSecretStore::Save(std::string_view secret) {
    std::string error;
    if (!AtomicWriteFile(file_, secret, 0600, &error)) {
        spdlog::error("credential: could not save it: {}", error);
        return false;
    }
    return true;
}

bool FileSecretStore::Erase() {
    std::error_code ec;
    // Removing a file that does not exist sets no error, so erasing twice succeeds.
    std::filesystem::remove(file_, ec);
    if (ec) {
        spdlog::error("credential: could not remove {}: {}", file_.string(), ec.message());
        return false;
    }
    // A crash during an earlier save can leave a temporary copy of the secret behind.
    const std::string prefix = file_.filename().string() + ".tmp-";
    // A bare file name has an empty parent path, which cannot be listed.
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            // A separate code keeps one failed removal from ending the loop, which stops once `ec`
            // is set.
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
    return true;
}

}  // namespace engine
