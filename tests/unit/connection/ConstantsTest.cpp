// The game tables and the safe lookups that index them with numbers from the server.
#include "ConnectionFixture.h"

// Checks the picture tables, the lookups that index them, the language detection and the fixed
// start positions. The Tables tests need the headless engine, because Init fills the static tables
// from its resource groups; the plain TEST cases touch no pictures and run without it. The lookups
// share one rule: input outside a table gives a fallback entry, and an empty table gives null.
class Tables : public ConnectionTest {
  protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        Constants::Init();
    }
};

TEST_F(Tables, InitFillsThePictureTablesFromTheirGroupsOnce) {
    ASSERT_EQ(Constants::leagueIcons.size(), 25u);
    ASSERT_EQ(Constants::teamIcons.size(), 20u);
    // One group holds both tables back to back: entries 0 to 24 are leagues and 25 to 44 are
    // teams, so team icon 19 is entry 25 + 19 = 44.
    const auto& group = app->resources().GetGroup("leagues-teams");
    EXPECT_EQ(Constants::leagueIcons[5], group[5]);
    EXPECT_EQ(Constants::teamIcons[0], group[25]);
    EXPECT_EQ(Constants::teamIcons[19], group[44]);
    EXPECT_EQ(Constants::discs, app->resources().GetGroup("discs"));
    // At least 182 flags are needed for the fallback at index 181 to exist.
    EXPECT_GE(Constants::countryFlags.size(), 182u);

    auto flags = Constants::countryFlags;
    // Removing one disc makes a reload visible: had Init filled the table again, the size would be
    // back to the full group.
    Constants::discs.pop_back();  // a filled table is not reloaded
    Constants::Init();
    EXPECT_EQ(Constants::discs.size(), app->resources().GetGroup("discs").size() - 1);
    EXPECT_EQ(Constants::countryFlags, flags);
}

// League numbers start at 1 and table indexes at 0, so league 6 has icon 5. The bad values include
// 0 and 26, the nearest neighbours of the valid range 1 to 25; they give an empty name but still a
// picture.
TEST_F(Tables, LeagueNumbersNameAndPictureTheirLeague) {
    EXPECT_EQ(Constants::LeagueName(1), "PLATİN I");
    EXPECT_EQ(Constants::LeagueName(6), "ELMAS I");
    EXPECT_EQ(Constants::LeagueName(25), "BRONZ V");
    EXPECT_EQ(Constants::LeagueIcon(6), Constants::leagueIcons[5]);
    for (int bad : {0, 26, -1, 1000}) {
        EXPECT_EQ(Constants::LeagueName(bad), "") << bad;
        EXPECT_EQ(Constants::LeagueIcon(bad), Constants::leagueIcons[0]) << bad;
    }
}

TEST_F(Tables, DiscAndTeamIconLookupsNeverLeaveTheirTable) {
    EXPECT_EQ(Constants::Disc("4"), Constants::discs[4]);
    EXPECT_EQ(Constants::Disc(3), Constants::discs[3]);
    // The whole text must be a number in range: "4 " fails on its trailing space, "99999999999"
    // does not fit a 32-bit int, and "1000" is a number but past the end of the table.
    for (const char* bad : {"", "x", "-1", "4 ", "99999999999", "1000"})
        EXPECT_EQ(Constants::Disc(bad), Constants::discs[0]) << bad;
    EXPECT_EQ(Constants::TeamIcon(19), Constants::teamIcons[19]);
    EXPECT_EQ(Constants::TeamIcon(20), Constants::teamIcons[0]);
    EXPECT_EQ(Constants::TeamIcon(-1), Constants::teamIcons[0]);
    // With the tables emptied even the fallback entry is gone, so callers must be ready for null.
    Constants::ResetPictures();
    EXPECT_EQ(Constants::Disc(0), nullptr) << "no pictures: nothing, not a crash";
    EXPECT_EQ(Constants::countryFlag("TR"), nullptr);
}

TEST_F(Tables, FlagsAreFoundByExactNameWithTheFallbackAt181) {
    ASSERT_NE(Constants::countryFlag("TR"), nullptr);
    EXPECT_EQ(Constants::PictureName(Constants::countryFlag("TR")), "TR");
    EXPECT_EQ(Constants::PictureName(Constants::countryFlag("US")), "US");
    const engine::Sprite* fallback = Constants::countryFlags[181];
    // The match is case-sensitive and on the bare picture name, so "tr" and a name with its folder
    // both fall back.
    for (const char* name : {"", "tr", "ZZ", "flags/TR"})
        EXPECT_EQ(Constants::countryFlag(name), fallback) << name;
}

TEST(CountryCodes, OnlyTurkishMapsToTR) {
    EXPECT_EQ(Constants::ToCountryCode(SystemLanguage::Turkish), "TR");
    EXPECT_EQ(Constants::ToCountryCode(SystemLanguage::English), "US");
    EXPECT_EQ(Constants::ToCountryCode(SystemLanguage::Unknown), "US");
    EXPECT_EQ(Constants::CountryCodes.size(), 2u);
}

TEST(CountryCodes, DeviceLanguageComesFromTheFirstLocaleVariableSet) {
    // A null pointer means the variable is unset for that case.
    struct Case {
        const char* all;
        const char* lang;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {nullptr, "tr_TR.UTF-8", SystemLanguage::Turkish},
        {"en_US.UTF-8", "tr_TR.UTF-8", SystemLanguage::English},
        {nullptr, "de_DE.UTF-8", SystemLanguage::Unknown},
        {nullptr, "tr", SystemLanguage::Turkish},
        {nullptr, "trk", SystemLanguage::Unknown},
        {nullptr, nullptr, SystemLanguage::Unknown},
    };
    // LC_MESSAGES ranks between the other two in the usual locale order, so a value from the outer
    // environment could hide LANG.
    unsetenv("LC_MESSAGES");
    for (const auto& c : cases) {
        c.all ? setenv("LC_ALL", c.all, 1) : unsetenv("LC_ALL");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        EXPECT_EQ(DeviceLanguage(), c.expected) << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
    }
}

// Blue's third place is at x 4.42, so red's is at -4.42 with the same y of -3.436. The literal
// check keeps the mirror test from passing on tables of zeros.
TEST(TablesValues, StartPositionsMirrorAcrossTheCentreLine) {
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Constants::redTeamPosition[i].x, -Constants::blueTeamPosition[i].x);
        EXPECT_EQ(Constants::redTeamPosition[i].y, Constants::blueTeamPosition[i].y);
    }
    EXPECT_EQ(Constants::blueTeamPosition[2], (engine::Vec2{4.42f, -3.436f}));
    EXPECT_EQ(Constants::NotificationLoginTemplate(), "NotificationLogin");
    EXPECT_EQ(Constants::PrePlayInviteTemplate(), "PrePlayInvite");
}
