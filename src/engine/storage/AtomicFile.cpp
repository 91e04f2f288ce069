/*
 * Replaces a file so that its name leads to the old contents or the new, never to a partial mix,
 * and reads whole files back. A write goes to a temporary file in the target's folder, which is
 * synced, closed and then renamed over the target. A failure before the rename takes effect
 * removes the temporary file and leaves the target as it was. Tests can hook in at two points on
 * the way.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Nothing locks the hook, so set it only while no other thread is writing a file.
std::function<void(AtomicWriteStage)>& Hook() {
    static std::function<void(AtomicWriteStage)> hook;
    return hook;
}

void RunHook(AtomicWriteStage stage) {
    if (Hook()) Hook()(stage);
}

std::string ErrnoText(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// One write may take only part of the data: of 10 bytes it may accept 4, and the loop then offers
// the other 6. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Several writers in one process (or a stale file left by a crash) never share a temporary name.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
    // The process id separates processes and the counter separates calls within one, as in
    // save.json.tmp-412-0.
    static std::atomic<unsigned> counter{0};
    return path.parent_path() / (path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++));
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

void SetAtomicWriteHookForTesting(std::function<void(AtomicWriteStage)> hook) {
    Hook() = std::move(hook);
}

bool AtomicWriteFile(const std::filesystem::path& path, std::string_view contents, unsigned mode,
                     std::string* error) {
    // A bare name such as save.json has no parent, so it uses the current folder. The temporary
    // file must share the target's folder because rename cannot cross file systems.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        // Per-user data folders stay private to the user.
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            SetError(error, "cannot create folder " + folder.string() + ": " + ec.message());
            return false;
        }
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempPathFor(folder / path.filename());
        // Created with the final mode straight away, so the contents are never exposed more widely.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        // Only a name already taken is worth another try with the next counter value; other errors
        // end the loop.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", temp, errno));
        return false;
    }

    auto fail = [&](const char* what) {
        // Saved first, because close and unlink may overwrite errno.
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, ErrnoText(what, temp, err));
        return false;
    };

    // The umask may have narrowed the mode; callers ask for an exact one (0600 for the credential).
    if (::fchmod(fd, mode & 0777) != 0) return fail("cannot set mode of");
    // Split so that the hook can run on a half-written file: 7 bytes go out as 3 and 4.
    const size_t half = contents.size() / 2;
    if (!WriteAll(fd, contents.substr(0, half))) return fail("cannot write");
    RunHook(AtomicWriteStage::PartlyWritten);
    if (!WriteAll(fd, contents.substr(half))) return fail("cannot write");
    // Synced before the rename, or a power cut could leave the new name on incomplete data.
    if (::fsync(fd) != 0) return fail("cannot sync");
    if (::close(fd) != 0) {
        // Keeps fail from closing the descriptor again, as its number may already belong to a file
        // opened by another thread.
        fd = -1;
        return fail("cannot close");
    }
    fd = -1;
    RunHook(AtomicWriteStage::WrittenBeforeRename);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename");

    // Makes the rename itself durable; without it a power cut could bring the old name back.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened does not fail the write.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error,
                                         bool* missing) {
    if (missing != nullptr) *missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Lets the caller tell an absent file from an unreadable one; the error text is set for
        // both.
        if (errno == ENOENT && missing != nullptr) *missing = true;
        SetError(error, ErrnoText("cannot open", path, errno));
        return std::nullopt;
    }
    std::string data;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            SetError(error, ErrnoText("cannot read", path, err));
            return std::nullopt;
        }
        // Zero bytes means the end, so an empty file gives an empty string, not nullopt.
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

}  // namespace engine
