// Pictures of the waiting room as a player sees it in the real menu: searching alone, then with players
// joined and the start counting down. Written to $DISCSOCCER_SCREENSHOT_DIR (or the temporary folder).
#include <cstdlib>
#include <filesystem>

#include "play/Play.h"
#include "unit/menu/MenuSceneFixture.h"

namespace fs = std::filesystem;
using net::Json;

namespace {
// An empty variable counts as unset, so both lead to the temporary folder. A folder that already
// exists is no error, so repeated runs share it.
fs::path ShotDir() {
    const char* dir = std::getenv("DISCSOCCER_SCREENSHOT_DIR");
    fs::path p = dir && *dir ? fs::path(dir) : fs::temp_directory_path() / "discsoccer-play-shots";
    fs::create_directories(p);
    return p;
}

Json Entry(const std::string& id, const std::string& name, const std::string& disc, const std::string& lm) {
    return Json{{"id", id}, {"u", name}, {"d", disc}, {"lm", lm}, {"tn", ""}};
}
}  // namespace

class WaitingRoomShots : public MenuSceneTest {
  protected:
    void Shoot(const std::string& name) {
        std::string error;
        fs::path file = ShotDir() / (name + ".png");
        EXPECT_TRUE(app->backend().Screenshot(file.string(), error)) << error;
        // file_size throws when no picture was written, so that case fails here as well. The floor
        // of 20000 bytes rejects a nearly blank picture, which PNG packs into little space.
        EXPECT_GT(fs::file_size(file), 20000u) << file;
    }
};

TEST_F(WaitingRoomShots, SearchingAloneThenWithPlayersAndTheCountdown) {
    socket->SetId("me");
    ServerSignsIn(UserRecord());
    Menu::Instance->OpenScreen(Menu::kPlay);
    app->Frame(0.02f);
    Click("FindMatchBtn");
    // The panel springs open first, and its find button takes no click until that is over.
    RunFor(0.7);
    Click("FindMatchFindBtn");
    RunFor(0.5);
    Shoot("waiting-room-searching");

    Json room = {
        {"n", "room1"},
        {"o", "me"},
        {"s", "waiting"},
        {"h", 0},
        {"red", Json::array({Entry("me", "ali", "0", "w,l,d,"), Entry("r2", "Zeynep", "5", "w,w,")})},
        {"blue", Json::array({Entry("b1", "TestBot", "9", "l,l,w,")})},
        {"st", 10}};
    socket->Inject("roomFound", Json{{"room", room}, {"team", "red"}});
    // Of the 10 seconds in "st" about 7.7 are left after this, so the picture shows a count of 8,
    // rounded up.
    RunFor(2.3);
    Shoot("waiting-room-countdown");
}
