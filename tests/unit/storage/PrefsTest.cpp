/*
 * Tests the JSON prefs store through real files: values held in memory reach the disk on Flush or
 * when the object is destroyed, and a second Prefs on the same path shows what survived. Damage is
 * covered twice, once for files that are unusable as a whole and once for single values of the
 * wrong kind; both must leave the original in a backup. Counting log lines shows that a problem is
 * reported once and not per key or per start.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestSupport.h"

namespace {

using engine::Prefs;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::TempDir;
using storage_test::WriteFile;

// Reading must not create keys: HasKey stays false after GetInt has returned 0. With no change
// pending, Flush succeeds without making a file.
TEST(Prefs, FreshInstallReadsZeroAndEmptyAndWritesNothing) {
    TempDir dir;
    {
        Prefs prefs(dir / "prefs.json");
        for (const char* key : {"music", "sound", "control", "autoLogin", "language"}) {
            EXPECT_EQ(prefs.GetInt(key), 0) << key;
            EXPECT_FALSE(prefs.HasKey(key)) << key;
        }
        EXPECT_EQ(prefs.GetString("username"), "");
        EXPECT_TRUE(prefs.Flush());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
}

TEST(Prefs, ValuesSurviveAReloadAndDeletedKeysStayDeleted) {
    TempDir dir;
    const auto file = dir / "nested" / "folder" / "prefs.json";  // folders are created on flush
    {
        Prefs prefs(file);
        prefs.SetInt("music", 1);
        prefs.SetInt("language", -7);
        prefs.SetString("username", "Çağrı İşöğü");
        // An empty text is a stored value. GetString gives "" for a missing key as well, so only
        // HasKey tells the two apart.
        prefs.SetString("empty", "");
        prefs.SetInt("autoLogin", 1);
        prefs.SetString("autoLogin", "replaced by a text");
        prefs.SetInt("sound", 1);
        prefs.DeleteKey("sound");
        ASSERT_TRUE(prefs.Flush());
    }
    Prefs prefs(file);
    EXPECT_EQ(prefs.GetInt("music"), 1);
    EXPECT_EQ(prefs.GetInt("language"), -7);
    EXPECT_EQ(prefs.GetString("username"), "Çağrı İşöğü");
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("empty"), "");
    // The later write of the other kind replaced the integer.
    EXPECT_EQ(prefs.GetString("autoLogin"), "replaced by a text");
    EXPECT_EQ(prefs.GetInt("autoLogin"), 0);
    EXPECT_FALSE(prefs.HasKey("sound"));
    // Reading a key as the other kind gives the default, not a conversion.
    EXPECT_EQ(prefs.GetString("music"), "");
}

// The temporary Prefs is destroyed at the end of its statement and Flush is never called, so the
// value read back must come from the write on destruction.
TEST(Prefs, PendingChangesAreWrittenWhenTheStoreCloses) {
    TempDir dir;
    { Prefs(dir / "prefs.json").SetInt("control", 1); }
    EXPECT_EQ(Prefs(dir / "prefs.json").GetInt("control"), 1);
}

TEST(Prefs, RefusesToKeepThePasswordInThePlainFile) {
    TempDir dir;
    LogCapture log;
    {
        Prefs prefs(dir / "prefs.json");
        prefs.SetString("username", "ali");
        prefs.SetString("password", "hunter2-token");
        // The refusal happens in SetString, before any flush, so the key is not even held in
        // memory.
        EXPECT_FALSE(prefs.HasKey("password"));
    }
    EXPECT_EQ(ReadFile(dir / "prefs.json").find("hunter2"), std::string::npos);
    EXPECT_NE(log.Text().find("refused"), std::string::npos);
    EXPECT_EQ(log.Text().find("hunter2"), std::string::npos);
}

struct DamagedCase {
    const char* name;
    // A C string, so the contents end at the first zero byte. A case that needs one inside would
    // require another type here.
    const char* contents;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedPrefs : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPrefs, IsReportedOnceKeptAsideAndReplacedByDefaults) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    WriteFile(file, GetParam().contents);
    LogCapture log;
    std::filesystem::path backup;
    {
        Prefs prefs(file);
        EXPECT_EQ(prefs.GetInt("music"), 0);
        EXPECT_FALSE(prefs.HasKey("music"));
        // Copied out here because the checks below run after `prefs` has closed and written the
        // new file.
        backup = prefs.DamagedBackup();
        prefs.SetInt("sound", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(log.Lines(), 1) << log.Text();
    EXPECT_NE(log.Text().find("damaged"), std::string::npos);
    EXPECT_NE(log.Text().find(backup.string()), std::string::npos);
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(backup.parent_path(), dir.Path());
    EXPECT_TRUE(backup.filename().string().starts_with("prefs.json.damaged-"));
    EXPECT_EQ(ReadFile(backup), GetParam().contents);

    // The replacement is a healthy file: the next start reads it without a word.
    Prefs reloaded(file);
    EXPECT_EQ(reloaded.GetInt("sound"), 1);
    EXPECT_EQ(log.Lines(), 1) << log.Text();
}

// The first four do not parse as JSON. The last three do, but their top level is not an object,
// which must count as damage too. The names become part of the test names, so they may hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPrefs,
                         testing::Values(DamagedCase{"TornWrite", "{\"music\": 1, \"sou"},
                                         DamagedCase{"NotJson", "music=1\n"}, DamagedCase{"Empty", ""},
                                         DamagedCase{"BinaryJunk", "\x89PNG\r\n\x1a\n\xff\xfe"},
                                         DamagedCase{"Array", "[1, 2, 3]"}, DamagedCase{"Number", "42"},
                                         DamagedCase{"Null", "null"}),
                         [](const auto& info) { return info.param.name; });

TEST(Prefs, AValueOfTheWrongKindIsDroppedAloneAndTheRestKept) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    // 4294967296 is 2^32 and does not fit a 32-bit int. It must be dropped: cut to 32 bits it
    // would become 0 and HasKey would still be true. In the same way 1.5 is not rounded and true
    // is not read as 1.
    const std::string original = R"({"music": 1, "username": "ali", "sound": 1.5, "control": true,
        "language": [1], "autoLogin": null, "big": 4294967296, "nested": {"a": 1}})";
    WriteFile(file, original);
    LogCapture log;
    {
        Prefs prefs(file);
        EXPECT_EQ(prefs.GetInt("music"), 1);
        EXPECT_EQ(prefs.GetString("username"), "ali");
        for (const char* key : {"sound", "control", "language", "autoLogin", "big", "nested"}) {
            EXPECT_FALSE(prefs.HasKey(key)) << key;
            EXPECT_EQ(prefs.GetInt(key), 0) << key;
        }
        // The original with the dropped values is kept, since the next write replaces it.
        EXPECT_EQ(ReadFile(prefs.DamagedBackup()), original);
    }
    // Six values are dropped, yet they share one line that names their keys.
    EXPECT_EQ(log.Lines(), 1) << log.Text();
    EXPECT_NE(log.Text().find("\"sound\""), std::string::npos);
    EXPECT_NE(log.Text().find("\"big\""), std::string::npos);
    // Closing the store wrote the good values back, so the next start sees a clean file.
    auto written = nlohmann::json::parse(ReadFile(file));
    // Comparing parsed values ignores spacing and key order, and also fails if a dropped key came
    // back.
    EXPECT_EQ(written, nlohmann::json::parse(R"({"music": 1, "username": "ali"})"));
}

TEST(Prefs, AFailedFlushKeepsTheChangesAndDoesNotCrash) {
    TempDir dir;
    LogCapture log;
    Prefs prefs(dir / "sub" / "prefs.json");
    prefs.SetInt("music", 1);
    // Created after the store opened, so loading found nothing wrong and the failure belongs to
    // Flush, which cannot make a folder where a file stands.
    WriteFile(dir / "sub", "a file where the folder should be");
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(prefs.GetInt("music"), 1);
    // Counted while `prefs` is still open, because the change is still pending and closing the
    // store writes pending changes.
    EXPECT_EQ(log.Lines(), 1) << log.Text();
    EXPECT_NE(log.Text().find("could not save"), std::string::npos);
}

// A folder cannot be read as prefs, but it is not a damaged file either: defaults, one log line
// and no backup.
TEST(Prefs, AFolderInPlaceOfTheFileIsReportedAndNotMovedAside) {
    TempDir dir;
    std::filesystem::create_directory(dir / "prefs.json");
    LogCapture log;
    Prefs prefs(dir / "prefs.json");
    EXPECT_EQ(prefs.GetInt("music"), 0);
    EXPECT_TRUE(prefs.DamagedBackup().empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.json"));
    EXPECT_EQ(log.Lines(), 1) << log.Text();
}

}  // namespace
