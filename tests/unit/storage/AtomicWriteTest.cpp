/*
 * Checks that a file is replaced as a whole: after a writer is killed, the path holds either the
 * old version or a complete new one. The writers run in forked children, so SIGKILL ends them
 * while the parent survives to read what they left. A hook called at the stages of a write lets a
 * test kill at an exact point or look at the temporary file. It is process-wide: set in a child it
 * dies with the child, but a test that sets it in the parent must clear it again. The last tests
 * cover the modes of files and folders.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TestSupport.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"

namespace {

using engine::AtomicWriteStage;
using engine::Prefs;
using storage_test::ReadFile;
using storage_test::TempDir;

// Runs `body` in a child process and returns its wait status; the child never returns into the test.
template <typename Body>
int RunInChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        // _exit skips static destructors, exit handlers and the flushing of stdio buffers copied
        // by fork, so the child neither tears down the test program nor prints its pending output
        // a second time.
        _exit(0);
    }
    int status = 0;
    // Also reaps the child, which would otherwise stay as a zombie.
    waitpid(pid, &status, 0);
    return status;
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    // directory_iterator gives no fixed order, and the caller checks names by index.
    std::sort(names.begin(), names.end());
    return names;
}

struct CrashPoint {
    AtomicWriteStage stage;
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const CrashPoint& point, std::ostream* out) {
    *out << point.name;
}

class CrashDuringFlush : public testing::TestWithParam<CrashPoint> {};

TEST_P(CrashDuringFlush, LeavesTheOldFileIntact) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    {
        Prefs prefs(file);
        prefs.SetInt("music", 1);
        prefs.SetString("username", "ali");
        ASSERT_TRUE(prefs.Flush());
    }
    const std::string before = ReadFile(file);

    const AtomicWriteStage crashAt = GetParam().stage;
    int status = RunInChild([&] {
        engine::SetAtomicWriteHookForTesting([crashAt](AtomicWriteStage stage) {
            // SIGKILL cannot be caught, so no destructor or cleanup runs, as in a real crash.
            if (stage == crashAt) raise(SIGKILL);
        });
        Prefs prefs(file);
        prefs.SetInt("music", 0);
        // The new content is far larger than the old, so even a partial overwrite would be
        // noticed.
        prefs.SetString("username", std::string(100000, 'x'));
        prefs.Flush();
    });
    // A child that ran to the end or failed otherwise would prove nothing about a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-write";

    EXPECT_EQ(ReadFile(file), before);
    {
        Prefs prefs(file);
        EXPECT_TRUE(prefs.DamagedBackup().empty());
        EXPECT_EQ(prefs.GetInt("music"), 1);
        EXPECT_EQ(prefs.GetString("username"), "ali");
        // The abandoned temporary file does not stand in the way of the next write.
        prefs.SetInt("sound", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(Prefs(file).GetInt("sound"), 1);
    auto names = FilesIn(dir.Path());
    // The later flush renamed its own temporary file into place, so the one left by the crash is
    // the only extra.
    ASSERT_EQ(names.size(), 2u) << "expected prefs.json and one abandoned temporary file";
    EXPECT_EQ(names[0], "prefs.json");
    EXPECT_TRUE(names[1].starts_with("prefs.json.tmp-")) << names[1];
}

INSTANTIATE_TEST_SUITE_P(Stages, CrashDuringFlush,
                         testing::Values(CrashPoint{AtomicWriteStage::PartlyWritten, "PartlyWritten"},
                                         CrashPoint{AtomicWriteStage::WrittenBeforeRename, "BeforeRename"}),
                         [](const auto& info) { return info.param.name; });

// A writer killed at arbitrary moments: every survivor file is one whole version, never a torn one.
TEST(AtomicWrite, AWriterKilledAtRandomMomentsNeverLeavesATornFile) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    // Version 0 is written with the a's and version 1 with the b's, so a mix of two writes shows
    // as a mismatch.
    const std::string blobs[2] = {std::string(300000, 'a'), std::string(300000, 'b')};
    {
        Prefs prefs(file);
        prefs.SetInt("version", 0);
        prefs.SetString("blob", blobs[0]);
        ASSERT_TRUE(prefs.Flush());
    }
    // The fixed seed repeats the same delays in each run, though where they hit the writer still
    // varies.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    for (int round = 0; round < 25; ++round) {
        pid_t pid = fork();
        if (pid == 0) {
            Prefs prefs(file);
            // The loop has no end: the child leaves it only through the parent's kill, so it
            // cannot run on into the test code below.
            for (int i = 1;; ++i) {
                prefs.SetInt("version", i % 2);
                prefs.SetString("blob", blobs[i % 2]);
                prefs.Flush();
            }
        }
        // Waits up to 20 ms. A very short delay may kill the child before its first write, and
        // then the previous version must be found.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        Prefs prefs(file);
        ASSERT_TRUE(prefs.DamagedBackup().empty()) << "round " << round;
        const int version = prefs.GetInt("version");
        ASSERT_TRUE(version == 0 || version == 1);
        ASSERT_EQ(prefs.GetString("blob"), blobs[version]) << "round " << round;
    }
}

TEST(AtomicWrite, TheFileHasTheRequestedModeWhateverTheUmaskEvenWhileBeingWritten) {
    TempDir dir;
    const auto file = dir / "secret";
    std::vector<unsigned> modesSeen;
    engine::SetAtomicWriteHookForTesting([&](AtomicWriteStage) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            struct stat info {};
            stat(entry.path().c_str(), &info);
            modesSeen.push_back(info.st_mode & 0777);
        }
    });
    // A mask of 0 removes no permission bits, so a file created with a wider mode would be seen
    // here. The mask belongs to the whole process and is restored right after the write.
    const mode_t oldMask = umask(0);
    const bool written = engine::AtomicWriteFile(file, "token", 0600);
    umask(oldMask);
    // The hook refers to local variables and must not outlive them.
    engine::SetAtomicWriteHookForTesting(nullptr);

    ASSERT_TRUE(written);
    ASSERT_EQ(modesSeen.size(), 2u);  // the temporary file, at both stages
    for (unsigned mode : modesSeen) EXPECT_EQ(mode, 0600u);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(file), "token");
}

TEST(AtomicWrite, CreatesMissingFoldersPrivateToTheUser) {
    TempDir dir;
    // Two folder levels are missing. The file's 0644 does not carry over to the folder, which gets
    // 0700.
    const auto file = dir / "a" / "discsoccer" / "prefs.json";
    ASSERT_TRUE(engine::AtomicWriteFile(file, "{}", 0644));
    struct stat info {};
    ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
