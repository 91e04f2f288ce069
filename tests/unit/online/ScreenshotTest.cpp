// Pictures of the match scene as a person sees it: play, the goal banner, a result screen. They are
// written to $DISCSOCCER_SCREENSHOT_DIR (or the temporary folder) for a look.
#include <cstdlib>
#include <filesystem>

#include "OnlineFixture.h"

namespace fs = std::filesystem;
using net::Json;

namespace {
// An unset or empty variable selects the temporary folder. Creating a folder that already exists
// is no error, so this can run before each picture.
fs::path ShotDir() {
    const char* dir = std::getenv("DISCSOCCER_SCREENSHOT_DIR");
    fs::path p = dir && *dir ? fs::path(dir) : fs::temp_directory_path() / "discsoccer-online-shots";
    fs::create_directories(p);
    return p;
}
}  // namespace

TEST_F(OnlineTest, PlayGoalBannerAndResultScreenRender) {
    EnterMatch(Room({Entry("me", "ali", "4", "Kartallar"), Entry("r2", "veli", "2"), Entry("r3", "can", "7")},
                    {Entry("b1", "ayse", "3"), Entry("b2", "zeynep", "5"), Entry("b3", "mert", "9")}, "me"));
    StartPlay();
    // Moves two remote discs away from their starting places, and the second that follows gives
    // them time to get there.
    Deliver("OnGameData", Json::parse(R"({"data":[{"s":"b1","vx":"0","vy":"0","px":"1.2","py":"-0.4"},
        {"s":"r2","vx":"0","vy":"0","px":"-1.5","py":"1.6"}]})"));
    Seconds(1.0);
    // No reference picture is compared: the file must be written and exceed 20000 bytes, a rough
    // bar against a nearly empty image.
    auto shoot = [&](const char* name) {
        std::string error;
        fs::path file = ShotDir() / name;
        EXPECT_TRUE(app->backend().Screenshot(file.string(), error)) << error;
        EXPECT_GT(fs::file_size(file), 20000u) << file;
    };
    shoot("online-play.png");
    Deliver("goal", Json{{"side", "0"}});
    Seconds(1.1);
    shoot("online-goal.png");
    // By now 3.1 s have passed since the goal, so the banner has run out before "goalFinish"
    // resumes play and the result arrives.
    Seconds(2.0);
    Deliver("goalFinish");
    Deliver("timeUp", Json::parse(R"({"data":{"status":"3","redGoal":"2","blueGoal":"1"}})"));
    // Falls within the banner's hold, after the whistle at 0.6 s. The later 3 s wait reaches 3.7
    // s, when the member rows are listed.
    Seconds(0.7);
    shoot("online-result-banner.png");
    Seconds(3.0);
    shoot("online-result.png");
}

// Each result screen with its final score, at the banner and once the members are listed.
TEST_F(OnlineTest, EachResultScreenRendersWithItsScore) {
    struct Case {
        const char* name;
        const char* team;
        const char* red;
        const char* blue;
    } cases[] = {{"win", "red", "3", "1"}, {"lose", "blue", "4", "2"}, {"draw", "red", "2", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The own player's side decides the screen: 4:2 is a loss here because "me" is on blue.
        if (std::string(c.team) == "red")
            EnterMatch(Room({Entry("me", "ali", "4", "Kartallar"), Entry("r2", "veli", "2")},
                            {Entry("b1", "ayse", "3"), Entry("b2", "zeynep", "5")}, "me"));
        else
            EnterMatch(
                Room({Entry("r1", "veli", "2"), Entry("r2", "can", "7")},
                     {Entry("me", "ali", "4", "Kartallar"), Entry("b2", "zeynep", "9", "Aslanlar")}, "r1"),
                "blue");
        StartPlay();
        Deliver("timeUp", Json{{"data", {{"status", "3"}, {"redGoal", c.red}, {"blueGoal", c.blue}}}});
        Seconds(0.7);
        // The wait at the end of the body separates the stages: the banner is taken at 0.7 s and
        // the members at 3.3 s.
        for (const char* stage : {"banner", "members"}) {
            std::string error;
            fs::path file = ShotDir() / (std::string("online-result-") + c.name + "-" + stage + ".png");
            EXPECT_TRUE(app->backend().Screenshot(file.string(), error)) << error;
            EXPECT_GT(fs::file_size(file), 20000u) << file;
            Seconds(2.6);
        }
        app->scenes().LoadScene("Menu");
        Frames(2);
    }
}
