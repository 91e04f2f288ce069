#include "engine/storage/PasswordMigration.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/storage/FileSecretStore.h"

namespace {

using engine::FileSecretStore;
using engine::MigratePlainPassword;
using engine::Prefs;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::TempDir;
using storage_test::WriteFile;

// What an older client left behind: the credential in the plain file.
constexpr const char* kOldPrefs = R"({"autoLogin": 1, "username": "ali", "password": "old-plain-token"})";

TEST(MigratePlainPassword, MovesThePasswordOnceAndDeletesItFromThePrefsFile) {
    TempDir dir;
    WriteFile(dir / "prefs.json", kOldPrefs);
    FileSecretStore secrets(dir / "credential");
    LogCapture log;
    {
        Prefs prefs(dir / "prefs.json");
        EXPECT_TRUE(MigratePlainPassword(prefs, secrets));
        EXPECT_FALSE(prefs.HasKey("password"));
        EXPECT_EQ(prefs.GetString("username"), "ali");
        EXPECT_EQ(prefs.GetInt("autoLogin"), 1);
        // Already on disk, without waiting for the store to close.
        EXPECT_EQ(ReadFile(dir / "prefs.json").find("old-plain-token"), std::string::npos);
    }
    EXPECT_EQ(secrets.Load(), "old-plain-token");

    // A later sign-in stores a new credential; the next start must not bring the old one back.
    ASSERT_TRUE(secrets.Save("new-token"));
    Prefs prefs(dir / "prefs.json");
    EXPECT_FALSE(MigratePlainPassword(prefs, secrets));
    EXPECT_EQ(secrets.Load(), "new-token");
    EXPECT_EQ(log.Text().find("old-plain-token"), std::string::npos);
}

TEST(MigratePlainPassword, KeepsThePlainEntryWhenTheSecretStoreRefusesIt) {
    TempDir dir;
    WriteFile(dir / "prefs.json", kOldPrefs);
    WriteFile(dir / "blocker", "");
    FileSecretStore broken(dir / "blocker" / "credential");
    {
        Prefs prefs(dir / "prefs.json");
        EXPECT_FALSE(MigratePlainPassword(prefs, broken));
        EXPECT_EQ(prefs.GetString("password"), "old-plain-token");
    }
    // Nothing lost: the next start can try again with a working store.
    FileSecretStore secrets(dir / "credential");
    Prefs prefs(dir / "prefs.json");
    EXPECT_TRUE(MigratePlainPassword(prefs, secrets));
    EXPECT_EQ(secrets.Load(), "old-plain-token");
}

TEST(MigratePlainPassword, AnEmptyOrNonTextEntryIsDeletedWithoutTouchingTheStore) {
    for (const char* old : {R"({"password": ""})", R"({"password": 5})"}) {
        TempDir dir;
        WriteFile(dir / "prefs.json", old);
        FileSecretStore secrets(dir / "credential");
        ASSERT_TRUE(secrets.Save("current-token"));
        Prefs prefs(dir / "prefs.json");
        EXPECT_FALSE(MigratePlainPassword(prefs, secrets)) << old;
        EXPECT_FALSE(prefs.HasKey("password")) << old;
        EXPECT_EQ(secrets.Load(), "current-token") << old;
    }
}

}  // namespace
