// The stored preferences: the credential in the secret store, everything else in the prefs file, each
// change on disk at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "connection/StoredPrefs.h"
#include "engine/storage/FileSecretStore.h"
#include "engine/storage/Prefs.h"

namespace {

// A file that cannot be opened gives an empty string, the same result as an empty file.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StoredPrefsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep runs that happen side by side out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("discsoccer-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids can be reused, so a folder left by an earlier run is cleared first; its
        // files would otherwise be read as stored preferences.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The store is static and outlives the fixture, so it is closed before its folder goes and
        // before the next test starts.
        StoredPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    void Open() { StoredPrefs::Open(dir, std::make_unique<engine::FileSecretStore>(dir / "credential")); }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(StoredPrefsFiles, TheCredentialNeverReachesThePrefsFileAndEveryChangeIsWrittenAtOnce) {
    Open();
    StoredPrefs::SetString("username", "ali");
    StoredPrefs::SetString("password", "tok-secret");
    StoredPrefs::SetInt("autoLogin", 1);
    std::string prefs = ReadFile(dir / "prefs.json");
    EXPECT_NE(prefs.find("ali"), std::string::npos) << "written without an explicit flush";
    EXPECT_NE(prefs.find("autoLogin"), std::string::npos);
    EXPECT_EQ(prefs.find("tok-secret"), std::string::npos);
    EXPECT_EQ(prefs.find("password"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "credential"), "tok-secret");

    // A new process on the same folder reads them back.
    StoredPrefs::Close();
    // Reading 0 here proves that the 1 read after the next Open comes from disk and not from
    // values still held in memory.
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 0) << "closed: in memory and empty";
    Open();
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 1);
    EXPECT_EQ(StoredPrefs::GetString("username"), "ali");
    EXPECT_EQ(StoredPrefs::GetString("password"), "tok-secret");

    StoredPrefs::DeleteKey("password");
    StoredPrefs::DeleteKey("autoLogin");
    EXPECT_FALSE(StoredPrefs::HasKey("password"));
    // Deleting the password removes the credential file itself instead of leaving an empty one
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "credential"));
    EXPECT_EQ(ReadFile(dir / "prefs.json").find("autoLogin"), std::string::npos);
}

TEST_F(StoredPrefsFiles, APlainPasswordFromAnOlderClientMovesIntoTheSecretStore) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(dir / "prefs.json") << R"({"username":"ali","password":"old-plain","autoLogin":1})";
    Open();
    EXPECT_EQ(StoredPrefs::GetString("password"), "old-plain");
    EXPECT_EQ(ReadFile(dir / "prefs.json").find("old-plain"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "credential"), "old-plain");
    EXPECT_EQ(StoredPrefs::GetString("username"), "ali");
}

TEST(StoredPrefsDefaults, MissingKeysReadAsZeroOrEmptyAndTogglesFlip) {
    // No folder is opened in this test, so everything below works on memory alone. Closing first
    // drops whatever an earlier test in the same process left there.
    StoredPrefs::Close();
    for (const char* key : {"music", "sound", "control", "autoLogin", "language"})
        EXPECT_EQ(StoredPrefs::GetInt(key), 0);
    EXPECT_EQ(StoredPrefs::GetString("username"), "");
    EXPECT_EQ(StoredPrefs::ToggleInt("music"), 1);
    EXPECT_EQ(StoredPrefs::ToggleInt("music"), 0);
    StoredPrefs::SetInt("control", 7);
    EXPECT_EQ(StoredPrefs::ToggleInt("control"), 0) << "any value but 0 toggles to 0";
    StoredPrefs::SetString("username", "x");
    EXPECT_EQ(StoredPrefs::GetInt("username"), 0) << "the other kind reads as the default";
    // Clears "control" and "username" again, since the in-memory values are shared by the whole
    // process.
    StoredPrefs::Close();
}
