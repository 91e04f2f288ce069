// Pictures of the leagues screen as a player sees it, each panel in both modes, written to
// $DISCSOCCER_SCREENSHOT_DIR (or the temporary folder) for a look.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "LeaguesFixture.h"
#include "support/LocalHttpServer.h"

namespace fs = std::filesystem;

namespace {

// An unset and an empty variable both mean the temporary folder. Called for each picture; creating
// a folder that exists does nothing, and a folder that cannot be made throws.
fs::path ShotDir() {
    const char* dir = std::getenv("DISCSOCCER_SCREENSHOT_DIR");
    fs::path p = dir && *dir ? fs::path(dir) : fs::temp_directory_path() / "discsoccer-leagues-shots";
    fs::create_directories(p);
    return p;
}

// Builds the server's answer for a table of users or teams. Names and flags repeat after 12 rows.
// Points fall by 3 and wins by 2 a row, so the long table also shows numbers below zero: row index
// 14 has 40 - 42 = -2 points.
std::string Rows(bool teams, int count) {
    static const char* names[] = {"Deniz", "kaptan_ali", "GolMakinesi", "Zeynep", "ali",  "Ayşe",
                                  "Burak", "Elif",       "Can",         "Selin",  "Oğuz", "Şule"};
    static const char* teamNames[] = {"Kartallar", "Aslanlar", "Boğalar",   "Yıldızlar",
                                      "Şimşekler", "Kurtlar",  "Martılar",  "Atmacalar",
                                      "Yunuslar",  "Pars",     "Kaplanlar", "Şahinler"};
    static const char* flags[] = {"TR", "US", "DE", "ZZ", "TR", "FR", "BR", "GB", "TR", "IT", "NL", "ES"};
    std::string data = R"({"data":[)";
    for (int i = 0; i < count; ++i) {
        data += i ? "," : "";
        std::string points = std::to_string(40 - 3 * i), wins = std::to_string(30 - 2 * i);
        // Row index 2 gets id 7, the team of the signed-in user, so one row is highlighted; the
        // others count from 100 and cannot match. The icons step by 7 within 0 to 19 (0, 7, 14, 1,
        // ...), so 20 rows in a row show 20 different ones.
        if (teams)
            data += R"({"u":")" + std::string(teamNames[i % 12]) + R"(","ls":)" + points + R"(,"w":)" + wins +
                    R"(,"i":)" + std::to_string((i * 7) % 20) + R"(,"id":)" +
                    std::to_string(i == 2 ? 7 : 100 + i) + "}";
        else
            data += R"({"u":")" + std::string(names[i % 12]) + R"(","ls":)" + points + R"(,"w":)" + wins +
                    R"(,"c":")" + flags[i % 12] + R"("})";
    }
    return data + "]}";
}

}  // namespace

TEST_F(LeaguesTest, EachPanelInBothModesRenders) {
    testsupport::LocalHttpServer pictures;
    for (const char* name : {"user.png", "team.png"}) {
        std::ifstream in(std::string(DISCSOCCER_SOURCE_DIR) + "/server/assets/rewards/" + name,
                         std::ios::binary);
        pictures.Set(std::string("/img/rewards/") + name,
                     {200, "image/png", std::string(std::istreambuf_iterator<char>(in), {})});
    }
    Leagues::SetRewardsUrl(pictures.Url());
    auto shoot = [&](const std::string& name) {
        // Gives the last click or answer a few frames to be drawn before the picture is taken.
        RunFor(0.1);
        std::string error;
        fs::path file = ShotDir() / (name + ".png");
        EXPECT_TRUE(app->backend().Screenshot(file.string(), error)) << error;
        // A nearly empty picture packs into few bytes, so the lower limit on the size catches a
        // screen that drew next to nothing. A missing file makes file_size throw.
        EXPECT_GT(fs::file_size(file), 20000u) << file;
    };

    Menu::Instance->OpenScreen(Menu::kPlay);
    app->Frame(0.02f);
    Deliver("userLeagues", Rows(false, 12));
    shoot("play-league-buttons");

    for (bool team : {false, true}) {
        const std::string mode = team ? "team" : "play";
        if (team)
            OpenAsTeamScreen(true);
        else
            OpenFromPlay("MyLeagueBtn");
        Deliver(team ? "teamLeagues" : "userLeagues", Rows(team, 12));
        shoot("leagues-" + mode + "-my-league");
        Click("AllLeagueBtn");
        shoot("leagues-" + mode + "-all-leagues");
        Click("GroupBtn3");
        shoot("leagues-" + mode + "-all-leagues-group");
        Click("LeagueBtn12");
        // 30 rows, more than the 12 of the my-league table, for a look at a long list.
        Deliver(team ? "allTeamLeagues" : "allLeagues", Rows(team, 30));
        shoot("leagues-" + mode + "-all-leagues-table");
        Click("GiftBtn");
        shoot("leagues-" + mode + "-rewards-loading");
        // Also ends when the download fails; which of the two it was is left to the picture.
        ASSERT_TRUE(FramesUntil([&] { return !leagues().downloadGift.running(); }));
        shoot("leagues-" + mode + "-rewards");
    }
    // The loop ended in team mode and the screen is still open, hence "team" in the name of the
    // last picture.
    Leagues::SetRewardsUrl("http://127.0.0.1:1");  // nobody there
    Click("GiftBtn");
    ASSERT_TRUE(FramesUntil([&] { return !leagues().downloadGift.running(); }));
    shoot("leagues-team-rewards-failed");
}
