// The reward picture of the rewards panel, downloaded from a local server: drawn when it is a picture,
// a placeholder and one log line when it is not, and never a wait for the frame or for a screen that
// has gone.
#include <fstream>
#include <iterator>

#include "LeaguesFixture.h"
#include "net/HttpDownload.h"
#include "support/LocalHttpServer.h"

using engine::GameObject;
using Route = testsupport::LocalHttpServer::Route;

namespace {

// Reads the file whole and in binary mode, so the PNG bytes arrive unchanged. A file that cannot
// be opened gives an empty string here and shows up only later, as a failed picture check.
std::string RewardPicture(const char* name) {
    std::ifstream in(std::string(DISCSOCCER_SOURCE_DIR) + "/server/assets/rewards/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Transfers start and end on their own thread, so this polls the count about once a millisecond,
// up to 300 times, and reads it once more for the answer. It runs no frames while it waits: the
// count has to change without help from the main loop. It serves for waiting up (idle + 1) as well
// as back down.
bool TransfersBackTo(std::size_t n) {
    for (int i = 0; i < 300 && net::HttpDownload::ActiveTransfers() != n; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return net::HttpDownload::ActiveTransfers() == n;
}

}  // namespace

// The server is a member, so it goes on answering through the test body and TearDown and stops
// only with the fixture itself.
class GiftTest : public LeaguesTest {
  protected:
    void SetUp() override {
        // Must come first: the base SetUp points the rewards address at a port where nobody
        // listens, and would undo the address set below.
        LeaguesTest::SetUp();
        server.Set("/img/rewards/user.png", {200, "image/png", RewardPicture("user.png")});
        server.Set("/img/rewards/team.png", {200, "image/png", RewardPicture("team.png")});
        Leagues::SetRewardsUrl(server.Url() + "/");  // a trailing slash is not doubled
    }
    engine::Image& Picture() { return *Path("GiftPanel/GiftFrame/giftImage").GetComponent<engine::Image>(); }
    // True for a download that failed or was never started as well as for one that succeeded, so
    // the tests check GiftState() after it.
    bool Loaded() { return !leagues().downloadGift.running(); }
    // spinner, picture, placeholder: "1" for shown
    std::string GiftState() {
        // Loading reads "100", a picture "010" and a failure "001". Comparing all three at once
        // also catches two of them shown together.
        return std::string(Shown("GiftPanel/GiftFrame/GiftSpinner") ? "1" : "0") +
               (Shown("GiftPanel/GiftFrame/giftImage") ? "1" : "0") +
               (Shown("GiftPanel/GiftFrame/GiftPlaceholder") ? "1" : "0");
    }

    testsupport::LocalHttpServer server;
};

TEST_F(GiftTest, TheModesPictureIsDownloadedAndShownAtItsOwnSizeWhileASpinnerTurnsUntilThen) {
    for (bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "play");
        if (team)
            OpenAsTeamScreen(true), Click("GiftBtn");
        else
            OpenFromPlay("GiftsBtn");
        EXPECT_EQ(GiftState(), "100");
        ASSERT_TRUE(FramesUntil([&] { return Loaded(); }));
        EXPECT_EQ(GiftState(), "010");
        const engine::Sprite* sprite = Picture().sprite;
        ASSERT_NE(sprite, nullptr);
        // The name carries the path of the picture, so this tells the user's picture from the
        // team's.
        EXPECT_EQ(sprite->name, team ? "download/img/rewards/team.png" : "download/img/rewards/user.png");
        EXPECT_EQ(Picture().gameObject().rect.sizeDelta, (engine::Vec2{720, 405}));
        EXPECT_EQ(Picture().gameObject().rect.pivot, (engine::Vec2{0.5f, 0.5f}));
    }
    // One request for each opening: neither mode fetches the other's picture or asks twice.
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(GiftTest, APictureThatIsNoneOrIsBrokenOrHugeShowsThePlaceholderWithOneLogLine) {
    const std::string png = RewardPicture("user.png");
    std::string giant = png;  // a header that declares 30000 x 30000 pixels
    // In a PNG the width is the four bytes at offset 16 and the height the four at 20, high byte
    // first: 0x7530 is 30000. The explicit length 4 is needed because the text begins with a zero
    // byte.
    for (int i : {16, 20}) giant.replace(i, 4, std::string("\x00\x00\x75\x30", 4));
    struct Case {
        const char* what;
        Route route;
        const char* logged;
    } cases[] = {
        {"a web page", {200, "text/html", "<html>Bakımdayız</html>"}, "not a PNG picture"},
        {"cut short", {200, "image/png", png, Route::Kind::CutShort}, "not downloaded"},
        {"50 MB", {200, "image/png", "", Route::Kind::Flood, 50u << 20}, "larger than"},
        {"30000 x 30000", {200, "image/png", giant}, "30000 x 30000 pixels"},
        {"not there", {404, "text/plain", "yok"}, "HTTP 404"},
    };
    // The first download succeeds, so the first broken case has to replace a picture that is
    // already showing.
    OpenFromPlay("GiftsBtn");
    ASSERT_TRUE(FramesUntil([&] { return Loaded(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Set("/img/rewards/user.png", c.route);
        // Made before the click, so that it catches the line of this download, and anew for each
        // case, so that the count starts at zero.
        LogLines log;
        Click("GiftBtn");
        ASSERT_TRUE(FramesUntil([&] { return Loaded(); }));
        EXPECT_EQ(GiftState(), "001");
        EXPECT_EQ(log.count(), 1) << log.text();
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(server.Url() + "/img/rewards/user.png"), std::string::npos) << log.text();
    }
    // The sum over all requests of the test: 16 MB (16,777,216 bytes) against the 52,428,800 the
    // flood alone would send.
    EXPECT_LT(server.bytesSent(), 16u << 20) << "the 50 MB were not read to the end";
    // And the next visit that finds a picture shows it again.
    server.Set("/img/rewards/user.png", {200, "image/png", png});
    // The rewards panel is already open; clicking its tab again starts a new download.
    Click("GiftBtn");
    ASSERT_TRUE(FramesUntil([&] { return Loaded(); }));
    EXPECT_EQ(GiftState(), "010");
}

TEST_F(GiftTest, AServerThatDoesNotAnswerNeverHoldsAFrame) {
    server.Set("/img/rewards/user.png", {200, "image/png", "", Route::Kind::Hang});
    OpenFromPlay("GiftsBtn");
    auto start = std::chrono::steady_clock::now();
    RunFor(1.0);  // 50 frames
    // The second above is game time, run as fast as the frames go. 900 ms for 50 frames leaves 18
    // ms each, so waiting on the silent server would break the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(GiftState(), "100");
    Click("MyLeagueBtn");  // the screen works on
    EXPECT_EQ(ShownPanels(), "MyLeaguePanel");
}

TEST_F(GiftTest, ANewDownloadStopsTheRunningOneAndAClosedScreenStopsItsOwn) {
    testsupport::LocalHttpServer silent;
    silent.Set("/img/rewards/user.png", {200, "image/png", "", Route::Kind::Hang});
    // The count is not tied to one screen, so the checks compare with its value at the start
    // instead of with zero.
    const std::size_t idle = net::HttpDownload::ActiveTransfers();

    Leagues::SetRewardsUrl(silent.Url());
    OpenFromPlay("GiftsBtn");
    // Waits until the hanging transfer is counted. Otherwise the later return to idle could mean
    // that it had never begun.
    EXPECT_TRUE(TransfersBackTo(idle + 1));
    Leagues::SetRewardsUrl(server.Url());
    Click("GiftBtn");  // the hanging download is stopped; only the new one runs and is shown
    ASSERT_TRUE(FramesUntil([&] { return Loaded(); }));
    EXPECT_EQ(GiftState(), "010");
    // The silent server never finishes an answer, so the count can fall back only if the first
    // transfer was stopped.
    EXPECT_TRUE(TransfersBackTo(idle));

    Leagues::SetRewardsUrl(silent.Url());
    Click("GiftBtn");
    EXPECT_TRUE(TransfersBackTo(idle + 1));
    Click("GiftCloseBtn");
    RunFor(0.3);
    EXPECT_EQ(CurrentScreen(), "Play");
    EXPECT_TRUE(TransfersBackTo(idle)) << "the closed screen's download was stopped with it";
    // More frames after the screen has gone, in which a late result would have to do its harm.
    RunFor(0.5);
    EXPECT_EQ(Leagues::Instance, nullptr);
}
