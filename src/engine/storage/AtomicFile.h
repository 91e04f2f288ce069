#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `contents` so that a reader (or a crash) sees either the old file or the new
// one, never a torn mix: temporary file in the same folder, fsync, rename over, fsync the folder.
// Missing folders are created with mode 0700. The new file gets exactly `mode` (not widened by the
// umask and never wider at any moment). On failure the old file is untouched and `error` (if given)
// says why; the message never contains `contents`.
bool AtomicWriteFile(const std::filesystem::path& path, std::string_view contents, unsigned mode,
                     std::string* error = nullptr);

// The whole file, or none when it cannot be read (`error` says why; a missing file sets `missing`).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error = nullptr,
                                         bool* missing = nullptr);

// Points inside AtomicWriteFile where tests can simulate a crash.
enum class AtomicWriteStage {
    PartlyWritten,        // half of the contents are in the temporary file
    WrittenBeforeRename,  // the temporary file is complete and synced, the old file still in place
};

// Test seam: called at each stage of every AtomicWriteFile in this process; empty to remove.
void SetAtomicWriteHookForTesting(std::function<void(AtomicWriteStage)> hook);

}  // namespace engine
