// The three league tables: the play screen's compact one and the leagues screen's two, which differ only
// in how they treat missing numbers and rows without a country, and how they find the user's own row.
#include "LeaguesFixture.h"

using engine::GameObject;

namespace {

struct Filler {
    const char* name;
    const char* event;
    bool zeroForMissing;  // else a missing number keeps the label's text
    bool teamIcons;       // a row without "c" shows its team icon "i"
};
constexpr Filler kFillers[] = {
    {"Play.SetLeaderboard", "userLeagues", true, false},
    {"Leagues.SetMyLeaderboard", "userLeagues", false, true},
    {"Leagues.SetListSelectedLeague", "allLeagues", true, true},
};

}  // namespace

TEST_F(LeaguesTest, TheThreeFillersDifferOnlyInMissingNumbersAndRowsWithoutACountry) {
    const std::string before = R"({"data":[
        {"u":"x","ls":9,"w":9,"c":"TR"},{"u":"x","ls":9,"w":9,"c":"TR"},{"u":"x","ls":9,"w":9,"c":"TR"},
        {"u":"x","ls":9,"w":9,"c":"TR"},{"u":"x","ls":9,"w":9,"c":"TR"},{"u":"x","ls":9,"w":9,"c":"TR"}]})";
    const std::string rows = R"({"data":[
        {"u":"zeynep","ls":30,"w":10.0,"c":"DE"},
        {"u":"ali","w":7,"i":3},
        {"u":"can","ls":2,"i":25},
        {"u":"efe","c":"nowhere"}]})";
    for (const Filler& f : kFillers) {
        SCOPED_TRACE(f.name);
        GameObject* content = nullptr;
        if (f.name == std::string("Play.SetLeaderboard")) {
            Menu::Instance->OpenScreen(Menu::kPlay);
            app->Frame(0.02f);
            content = Screen().FindDeep("Leaderboard")->Find("Content");
        } else {
            OpenFromPlay(f.event == std::string("userLeagues") ? "MyLeagueBtn" : "AllLeagueBtn");
            content = f.event == std::string("userLeagues") ? &MyRows() : &BrowserRows();
        }
        Deliver(f.event, before);
        Deliver(f.event, rows);
        const std::string kept = f.zeroForMissing ? "0" : "9";
        const std::string teamIcon = f.teamIcons ? "leagues-teams/team3" : "flags/XX";
        struct Row {
            const char* name;
            std::string ls, w;
            std::string picture;
        } expected[] = {
            {"1. zeynep", "30", "10", "flags/DE"},
            {"2. ali", kept, "7", teamIcon},     // the user's row, without "ls" and "c"
            {"3. can", "2", kept, "flags/XX"},   // an icon number outside 0..19
            {"4. efe", kept, kept, "flags/XX"},  // an unknown country
        };
        for (int i = 0; i < 4; ++i) {
            GameObject& row = *content->GetChild(i);
            SCOPED_TRACE(expected[i].name);
            EXPECT_TRUE(row.activeSelf());
            EXPECT_EQ(row.Find("nameText")->GetComponent<engine::Text>()->text, expected[i].name);
            EXPECT_EQ(row.Find("lsText")->GetComponent<engine::Text>()->text, expected[i].ls);
            EXPECT_EQ(row.Find("wText")->GetComponent<engine::Text>()->text, expected[i].w);
            GameObject& picture = *row.GetChild(row.childCount() - 1);
            EXPECT_TRUE(picture.activeSelf());
            EXPECT_EQ(picture.GetComponent<engine::Image>()->sprite, Sprite(expected[i].picture));
            EXPECT_EQ(row.GetComponent<engine::Image>()->sprite,
                      Sprite(i == 1 ? "ui/row-highlight" : "ui/row"));
        }
        // Only the rows of this answer show, and only they can be scrolled into view: 78 units a row.
        EXPECT_FALSE(content->GetChild(4)->activeSelf());
        EXPECT_FLOAT_EQ(content->rect.sizeDelta.y, 4 * 78.0f);
        std::string ten = R"({"data":[)";
        for (int i = 0; i < 10; ++i) ten += std::string(i ? "," : "") + R"({"u":"p","ls":1,"w":1,"c":"TR"})";
        Deliver(f.event, ten + "]}");
        EXPECT_FLOAT_EQ(content->rect.sizeDelta.y, 780.0f);
    }
}

TEST_F(LeaguesTest, TheUsersOwnRowIsFoundByNameForUsersAndByTeamNumberForTeams) {
    const std::string rows = R"({"data":[
        {"u":"ali","ls":5,"w":1,"i":1,"id":3},
        {"u":"Kartallar","ls":4,"w":1,"i":4,"id":7},
        {"u":"Kartallar II","ls":3,"w":1,"i":5,"id":7.6},
        {"u":"Yedi","ls":2,"w":1,"i":6,"id":"7"}]})";
    struct Case {
        bool team;
        const char* event;
        const char* mine;  // 1 for the user's row, per row
    } cases[] = {
        {false, "userLeagues", "1000"},  // by "u", whatever the team numbers
        {false, "allLeagues", "1000"},
        {true, "teamLeagues", "0110"},  // by "id" as a whole number, whatever "u"
        {true, "allTeamLeagues", "0110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        bool my = c.event == std::string("userLeagues") || c.event == std::string("teamLeagues");
        if (c.team) {
            OpenAsTeamScreen(true);
            if (!my) Click("AllLeagueBtn");
        } else {
            OpenFromPlay(my ? "MyLeagueBtn" : "AllLeagueBtn");
        }
        Deliver(c.event, rows);
        GameObject& content = my ? MyRows() : BrowserRows();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(content.GetChild(i)->GetComponent<engine::Image>()->sprite,
                      Sprite(c.mine[i] == '1' ? "ui/row-highlight" : "ui/row"))
                << "row " << i + 1;
    }
    // A user without a team owns no row, not even one that claims the number -1.
    SignInAs(R"({"t": -1, "tl": -1})");
    OpenAsTeamScreen(false);
    Deliver("allTeamLeagues", R"({"data":[{"u":"ali","ls":1,"w":1,"i":1,"id":-1}]})");
    EXPECT_EQ(BrowserRows().GetChild(0)->GetComponent<engine::Image>()->sprite, Sprite("ui/row"));
}

TEST_F(LeaguesTest, RowsThatAreWrongInEveryWayShowWhatTheyHaveWithOneLogLine) {
    OpenFromPlay("AllLeagueBtn");
    std::string data = R"({"data":[
        {"u":5,"ls":"12","w":null,"c":7},
        {"ls":1e39,"w":-3.5,"i":-1,"c":"TR"},
        {"u":"ok","ls":1,"w":2,"i":1e10}
        )";
    for (int i = 0; i < 147; ++i) data += R"(,{"u":"more","ls":1,"w":1,"c":"TR"})";
    LogLines log;
    Deliver("allLeagues", data + "]}");
    GameObject& content = BrowserRows();
    auto text = [&](int row, const char* label) {
        return content.GetChild(row)->Find(label)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text(0, "nameText"), "1. ");
    EXPECT_EQ(text(0, "lsText"), "0");
    EXPECT_EQ(text(0, "wText"), "0");
    EXPECT_EQ(content.GetChild(0)->Find("picture")->GetComponent<engine::Image>()->sprite,
              Sprite("flags/XX"));
    EXPECT_EQ(text(1, "lsText"), "0") << "beyond single precision";
    EXPECT_EQ(text(1, "wText"), "-3.5");
    EXPECT_EQ(content.GetChild(1)->Find("picture")->GetComponent<engine::Image>()->sprite,
              Sprite("flags/TR"));
    EXPECT_EQ(text(2, "nameText"), "3. ok");
    EXPECT_EQ(content.GetChild(2)->Find("picture")->GetComponent<engine::Image>()->sprite,
              Sprite("flags/XX"));
    // 150 rows for a table of 100: the first 100 are shown.
    ASSERT_EQ(content.childCount(), 100u);
    EXPECT_EQ(text(99, "nameText"), "100. more");
    EXPECT_FLOAT_EQ(content.rect.sizeDelta.y, 100 * 78.0f);
    EXPECT_EQ(log.count(), 2) << log.text();  // the rows left out, and the faulty rows
    EXPECT_NE(log.text().find("150 rows but the table holds 100"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("3 of 100 rows"), std::string::npos) << log.text();

    // A "data" that is no list of rows changes nothing (one line each).
    Deliver("allLeagues", R"({"data":{"u":"x"}})");
    Deliver("allLeagues", R"({"data":[1,2]})");
    Deliver("allLeagues", R"({"rows":[]})");
    EXPECT_EQ(text(99, "nameText"), "100. more");
}
