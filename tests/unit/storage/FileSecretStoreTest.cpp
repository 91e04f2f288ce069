/*
 * Exercises the file-backed secret store in throwaway folders: saving, replacing, erasing,
 * failing, and how OpenSecretStore comes to choose it. Where the log is captured along with a
 * secret, the test also checks that the secret never reached it. The last two tests steer the
 * choice of store through environment variables alone.
 */
#include "engine/storage/FileSecretStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "TestSupport.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SecretStore.h"

namespace {

using engine::FileSecretStore;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::ScopedEnv;
using storage_test::TempDir;

constexpr const char* kSecret = "r3member-T0ken-9f8e7d";

// Keeps the permission bits and drops the file type. A path that stat cannot read gives 0, so a
// missing file fails the 0600 comparison.
unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

TEST(FileSecretStore, KeepsTheSecretApartFromThePrefsInAFileOnlyTheUserCanRead) {
    TempDir dir;
    LogCapture log;
    {
        engine::Prefs prefs(dir / "prefs.json");
        prefs.SetString("username", "ali");
        prefs.SetInt("autoLogin", 1);
        FileSecretStore secrets(dir / "credential");
        EXPECT_EQ(secrets.Load(), std::nullopt);
        const mode_t oldMask = umask(0);  // even a permissive umask must not widen it
        ASSERT_TRUE(secrets.Save(kSecret));
        umask(oldMask);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(ModeOf(dir / "credential"), 0600u);
    EXPECT_EQ(ReadFile(dir / "prefs.json").find(kSecret), std::string::npos);
    EXPECT_EQ(FileSecretStore(dir / "credential").Load(), kSecret);
    EXPECT_EQ(log.Text().find(kSecret), std::string::npos);
}

TEST(FileSecretStore, ReplacesAndErasesTheSecretIncludingLeftoversOfACrashedSave) {
    TempDir dir;
    FileSecretStore secrets(dir / "credential");
    ASSERT_TRUE(secrets.Save("first"));
    ASSERT_TRUE(secrets.Save("second"));
    EXPECT_EQ(secrets.Load(), "second");

    // Named as a save that died midway would leave it: the target's name, then ".tmp-" and a
    // suffix. Erase must remove it too, while prefs.json beside it shows that the rest of the
    // folder is left alone.
    storage_test::WriteFile(dir / "credential.tmp-999-0", "half of an older secret");
    storage_test::WriteFile(dir / "prefs.json", "{}");
    EXPECT_TRUE(secrets.Erase());
    EXPECT_EQ(secrets.Load(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(dir / "credential.tmp-999-0"));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
    EXPECT_TRUE(secrets.Erase()) << "erasing nothing is not a failure";
}

TEST(FileSecretStore, FailuresAreLoggedWithoutTheSecret) {
    TempDir dir;
    storage_test::WriteFile(dir / "blocker", "");
    LogCapture log;
    // The parent of this path is a regular file, so neither the folder nor the credential can be
    // created. Unlike permission bits, this also fails for root.
    FileSecretStore blocked(dir / "blocker" / "credential");
    EXPECT_FALSE(blocked.Save(kSecret));
    std::filesystem::create_directory(dir / "credential");  // unreadable as a file
    EXPECT_EQ(FileSecretStore(dir / "credential").Load(), std::nullopt);
    // One line for the failed save and one for the failed load, which still returns nullopt.
    EXPECT_EQ(log.Lines(), 2) << log.Text();
    EXPECT_EQ(log.Text().find(kSecret), std::string::npos);
}

TEST(OpenSecretStore, TheEnvironmentCanForceTheFileStore) {
    TempDir dir;
    ScopedEnv forced("DISCSOCCER_SECRET_STORE", "file");
    auto store = engine::OpenSecretStore(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Kind(), "file");
    ASSERT_TRUE(store->Save(kSecret));
    EXPECT_EQ(ModeOf(dir / "credential"), 0600u);
}

TEST(OpenSecretStore, FallsBackToTheFileAtOnceWhenThereIsNoSessionBus) {
    TempDir dir;
    LogCapture log;
    ScopedEnv automatic("DISCSOCCER_SECRET_STORE", nullptr);
    // Names a socket that does not exist in the fresh folder, so connecting fails at once.
    // XDG_RUNTIME_DIR moves as well, since a bus may be looked for there by default.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str());
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
    const auto start = std::chrono::steady_clock::now();
    auto store = engine::OpenSecretStore(dir.Path());
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Kind(), "file");
    // Told no at once, not a silence waited out (the 2 s probe limit, or the 25 s D-Bus timeout).
    EXPECT_EQ(log.Text().find("did not answer"), std::string::npos) << log.Text();
    EXPECT_LT(waited, std::chrono::seconds(5));

    // The second guard on the same variable. Destruction runs in reverse, so this one puts the
    // fake address back first and `bus` then restores the original.
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    EXPECT_EQ(engine::OpenSecretStore(dir.Path())->Kind(), "file");
}

}  // namespace
