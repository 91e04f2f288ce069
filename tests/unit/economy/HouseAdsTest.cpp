// The house-advert service against a small local HTTP server that answers each
// path with what the test gives it: good and broken creatives, lists with junk, nothing at all.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "EconomyFixture.h"
#include "economy/AdOverlay.h"
#include "economy/HouseAds.h"
#include "net/HttpTransfer.h"
#include "support/LocalHttpServer.h"

using engine::GameObject;

namespace {

// Answers GET and POST requests from a table of path (with its query) -> status and body; records the
// request lines it saw.
class LocalHttpServer {
  public:
    // An answer that sets nothing is a 200 with an empty body.
    struct Answer {
        int status = 200;
        std::string body;
    };
    // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads it
    // back for url(). The socket already listens before the thread starts, so an early client
    // waits in the queue instead of being turned away.
    LocalHttpServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 16);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    // The flag is set first, so when shutdown makes the waiting accept fail, the loop sees it and
    // ends. The join has to come before the members are destroyed, because the thread uses them.
    ~LocalHttpServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // May be called while the server runs; a second answer for the same path replaces the first.
    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // Returns a copy, so a test can go through it while the thread adds more lines.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    // Serves one connection at a time and one request on each, then closes it.
    void Run() {
        while (!stop_) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string in;
            char buf[4096];
            // Reads up to the blank line that ends the headers. A POST body is not waited for, as
            // only the request line is used.
            while (in.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0) break;
                in.append(buf, static_cast<size_t>(n));
            }
            // From "GET /ads/placements?game=g HTTP/1.1" the path is what stands between the first
            // two spaces, query included.
            std::string line = in.substr(0, in.find("\r\n"));
            std::string path = line.substr(line.find(' ') + 1);
            path = path.substr(0, path.find(' '));
            Answer answer{404, "not found"};
            {
                std::lock_guard lock(mutex_);
                // Recorded before the answer is written, so a client that has its answer is sure
                // to be in requests().
                requests_.push_back(line);
                auto it = answers_.find(path);
                // The full path with its query has priority, then the path alone. That is how an
                // answer set for "/ads/placements" serves every game id.
                if (it == answers_.end()) it = answers_.find(path.substr(0, path.find('?')));
                // Copied under the lock, so the slow writing below does not hold up a test that
                // calls Set().
                if (it != answers_.end()) answer = it->second;
            }
            std::string head =
                "HTTP/1.1 " + std::to_string(answer.status) +
                " X\r\nConnection: close\r\nContent-Length: " + std::to_string(answer.body.size()) +
                "\r\n\r\n";
            std::string out = head + answer.body;
            // write may take only part of a large picture, so it goes on from where the last call
            // stopped.
            for (size_t sent = 0; sent < out.size();) {
                ssize_t n = write(c, out.data() + sent, out.size() - sent);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    // Set by the test's thread and read by the server's, without the mutex.
    std::atomic<bool> stop_{false};
    // Guards answers_ and requests_, the two members that both threads use while the server runs.
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Reads in binary mode, so the picture's bytes stay as they are. A file that cannot be opened
// gives an empty text, not an error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A list offering both placements with the given creative paths.
std::string List(const std::string& video, const std::string& rewarded) {
    // The overlay test depends on these lengths: the interstitial runs 3 seconds and may be
    // skipped after 1, the rewarded advert runs 2 and, with a null "skipAfter", has no skip.
    return R"({"placements":[{"placement":"video","type":"interstitial","creative":")" + video +
           R"(","seconds":3,"skipAfter":1},{"placement":"rewardedVideo","type":"rewarded","creative":")" +
           rewarded + R"(","seconds":2,"skipAfter":null}]})";
}

// Records what the service tells its listener.
struct Heard final : AdsListener {
    std::vector<std::string> lines;
    void OnAdsReady(std::string_view p) override { lines.push_back("ready " + std::string(p)); }
    void OnAdsDidError(std::string_view) override { lines.push_back("error"); }
    void OnAdsDidStart(std::string_view p) override { lines.push_back("start " + std::string(p)); }
    void OnAdsDidFinish(std::string_view p, ShowResult r) override {
        // Indexed by the number of the result, so the order here has to follow that of ShowResult.
        static const char* names[] = {"finished", "skipped", "failed"};
        lines.push_back(std::string(p) + " " + names[int(r)]);
    }
};

// The services are made inside the tests, so they are destroyed before `http` and `heard`, which
// they still use until then.
class HouseAdsTest : public MenuSceneTest {
  protected:
    std::string png = FileBytes(DISCSOCCER_SOURCE_DIR "/server/assets/ads/video.png");

    // Polls the service until `done` holds or `ms` of real time have passed.
    bool PollUntil(HouseAdsService& ads, const std::function<bool()>& done, int ms = 5000) {
        // The condition is checked before each round and once more after the last, so a success in
        // the final Poll still counts. 5000 ms gives 500 rounds of at least 10 ms each.
        for (int i = 0; i < ms / 10 && !done(); ++i) {
            ads.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    LocalHttpServer http;
    Heard heard;
};

}  // namespace

// Only the interstitial's creative changes from case to case. The rewarded one is sound throughout
// and has to become ready even beside a broken neighbour.
TEST_F(HouseAdsTest, APlacementIsReadyOnlyOnceItsCreativeIsLoadedAndBrokenOrHugeOnesNever) {
    struct Case {
        const char* name;
        LocalHttpServer::Answer creative;
        bool ready;
    } cases[] = {
        {"a good picture", {200, png}, true},
        {"no picture at all", {200, "<html>hello</html>"}, false},
        {"a picture cut short", {200, png.substr(0, png.size() / 2)}, false},
        {"a missing picture", {404, "gone"}, false},
        {"a picture past the size limit",
         {200, std::string(HouseAdsService::kMaxCreativeBytes + 1, 'x')},
         false},
        // a PNG header claiming 100000 x 100000 pixels
        {"a picture too large to decode",
         {200, png.substr(0, 16) + std::string("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8) + png.substr(24)},
         false},
    };
    // Each case gets a service of its own, made after its answers are in place, so nothing loaded
    // for an earlier case can count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http.Set("/ads/placements", {200, List("/ads/creatives/v.png", "/ads/creatives/r.png")});
        http.Set("/ads/creatives/v.png", c.creative);
        http.Set("/ads/creatives/r.png", {200, png});
        HouseAdsService ads(http.url());
        heard.lines.clear();
        ads.SetListener(&heard);
        ads.Initialize("0000000", false);
        // Two lines mean that both creatives are settled, as ready or as an error. Without this
        // wait, a placement that is not ready might only be still loading.
        ASSERT_TRUE(PollUntil(ads, [&] { return heard.lines.size() >= 2; }));
        EXPECT_EQ(ads.IsReady("video"), c.ready);
        EXPECT_TRUE(ads.IsReady("rewardedVideo"));
        ads.Show("video");  // not ready: failed, nothing shown
        if (!c.ready) {
            EXPECT_EQ(heard.lines.back(), "video failed");
            EXPECT_EQ(ads.overlay(), nullptr);
        }
    }
}

// Two of the lists try to lead the service elsewhere. "//elsewhere.example/v.png" starts like a
// path but names another host, and "/ads/../../v.png" climbs out of the folder. In the last case
// an unknown placement must not cost the sound one after it.
TEST_F(HouseAdsTest, AListWithJunkOffersOnlyItsSoundEntriesAndNoListOffersNothing) {
    struct Case {
        const char* name;
        LocalHttpServer::Answer list;
        bool videoReady;
    } cases[] = {
        {"not JSON", {200, "{placements: ["}, false},
        {"not a list", {200, R"({"placements": {"video": 1}})"}, false},
        {"an error status", {500, List("/ads/creatives/v.png", "/ads/creatives/v.png")}, false},
        {"another host", {200, List("//elsewhere.example/v.png", "/ads/creatives/v.png")}, false},
        {"out of the service's folders", {200, List("/ads/../../v.png", "/ads/creatives/v.png")}, false},
        {"a length that is not a number",
         {200,
          R"({"placements":[{"placement":"video","creative":"/ads/creatives/v.png","seconds":"5","skipAfter":1}]})"},
         false},
        {"a placement it does not know, then a sound one",
         {200, R"({"placements":[{"placement":"banner","creative":"/ads/creatives/v.png","seconds":5},)"
               R"({"placement":"video","creative":"/ads/creatives/v.png","seconds":5,"skipAfter":2}]})"},
         true},
    };
    // The picture is sound in all cases, so only the list can keep the placement from being ready.
    http.Set("/ads/creatives/v.png", {200, png});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http.Set("/ads/placements", c.list);
        HouseAdsService ads(http.url());
        ads.SetListener(&heard);
        ads.Initialize("0000000", false);
        // a local answer takes milliseconds: what is not ready by then never will be
        PollUntil(
            ads, [&] { return ads.IsReady("video"); }, c.videoReady ? 5000 : 400);
        // The result of the wait is not used, since running out of time is the expected end for a
        // bad list. Readiness is asked again here and compared with the case.
        EXPECT_EQ(ads.IsReady("video"), c.videoReady);
    }
}

TEST_F(HouseAdsTest, AnUnreachableServiceHasNothingReadyAndShowsNothing) {
    HouseAdsService ads("http://127.0.0.1:1");  // nothing listens there
    ads.SetListener(&heard);
    ads.Initialize("0000000", false);
    // Runs for a fixed half second, because there is no event to wait for when nothing is meant to
    // happen.
    for (int i = 0; i < 50; ++i) {
        ads.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(ads.IsReady("video"));
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
}

TEST_F(HouseAdsTest, TheOverlayCountsDownTheInterstitialSkipsOnlyAfterItsDelayTheRewardedRunsToItsEnd) {
    http.Set("/ads/placements", {200, List("/ads/creatives/v.png", "/ads/creatives/v.png")});
    http.Set("/ads/creatives/v.png", {200, png});
    http.Set("/ads/views", {204, ""});
    // Held by a pointer so that the test can destroy the service while its last advert is showing.
    auto owned = std::make_unique<HouseAdsService>(http.url());
    HouseAdsService& ads = *owned;
    ads.Initialize("oyun 1", false);  // a game id that needs escaping in the address
    ASSERT_TRUE(PollUntil(ads, [&] { return ads.IsReady("video") && ads.IsReady("rewardedVideo"); }));
    // Set only after both placements are ready, so the first line heard is the start of an advert.
    ads.SetListener(&heard);

    ads.Show("video");
    GameObject* overlay = ads.overlay();
    ASSERT_NE(overlay, nullptr);
    // The start is reported from within Show, before any frame has run.
    EXPECT_EQ(heard.lines.back(), "start video");
    ads.Show("rewardedVideo");  // one at a time: ignored
    EXPECT_EQ(ads.overlay(), overlay);
    app->Frame(0.02f);
    // After one frame 2.98 seconds are left and the text still says 3, so a started second is
    // shown as a whole one.
    EXPECT_EQ(overlay->FindDeep("adCountdownText")->GetComponent<engine::Text>()->text, "3");
    EXPECT_FALSE(overlay->FindDeep("AdSkipBtn")->activeSelf());
    // At 1.12 seconds the delay of 1 has passed but the full 3 have not, so the advert is still
    // open and can be skipped.
    RunFor(1.1);
    ASSERT_TRUE(overlay->FindDeep("AdSkipBtn")->activeSelf());
    overlay->FindDeep("AdSkipBtn")->GetComponent<engine::Button>()->Click();
    app->Frame(0.02f);
    EXPECT_EQ(heard.lines.back(), "video skipped");
    EXPECT_EQ(ads.overlay(), nullptr);

    ads.Show("rewardedVideo");
    overlay = ads.overlay();
    ASSERT_NE(overlay, nullptr);
    // The rewarded advert offers the close button from the start in place of a skip button that
    // would appear later.
    EXPECT_FALSE(overlay->FindDeep("AdSkipBtn")->activeSelf());
    EXPECT_TRUE(overlay->FindDeep("AdCloseBtn")->activeSelf());
    // The checks stand on either side of the 2 seconds: at 1.9 it still runs, at 2.1 it has
    // finished.
    RunFor(1.9);
    EXPECT_EQ(heard.lines.back(), "start rewardedVideo");
    RunFor(0.2);
    EXPECT_EQ(heard.lines.back(), "rewardedVideo finished");
    EXPECT_EQ(ads.overlay(), nullptr);

    // Closed early, the rewarded advert is skipped; a scene change while it shows counts the same.
    ads.Show("rewardedVideo");
    // Only running to the end counts as finished, so closing early must not earn the reward's
    // result.
    ads.overlay()->FindDeep("AdCloseBtn")->GetComponent<engine::Button>()->Click();
    app->Frame(0.02f);
    EXPECT_EQ(heard.lines.back(), "rewardedVideo skipped");
    // This Show makes "start rewardedVideo" the last line, so the "skipped" expected below cannot
    // be the one left from the closed advert.
    ads.Show("rewardedVideo");
    app->scenes().LoadScene("Online");
    RunFor(0.1);
    EXPECT_EQ(heard.lines.back(), "rewardedVideo skipped");

    // Every start was told to the service, with the game id escaped.
    ASSERT_TRUE(PollUntil(ads, [&] {
        // Counted anew in each round, as requests() returns the whole history. The four are one
        // interstitial and three rewarded adverts; the Show that was ignored while another was
        // open is not among them.
        int views = 0;
        for (auto& r : http.requests()) views += r.starts_with("POST /ads/views?game=oyun%201&placement=");
        return views == 4;
    }));
    ads.Show("video");
    owned.reset();  // the service goes while its advert shows: the overlay goes with it, nothing dangles
    // These frames would run any overlay left behind, with the service it belonged to already
    // gone.
    RunFor(0.1);
    EXPECT_EQ(app->scenes().active().FindActive("AdOverlay"), nullptr);
}

TEST_F(HouseAdsTest, AnAdvertThatStartsIsToldOverTheGameConnectionAndOverHttp) {
    http.Set("/ads/placements", {200, List("/ads/creatives/v.png", "/ads/creatives/v.png")});
    http.Set("/ads/creatives/v.png", {200, png});
    http.Set("/ads/views", {204, ""});
    HouseAdsService ads(http.url());
    ads.Initialize("0000000", false);
    ASSERT_TRUE(PollUntil(ads, [&] { return ads.IsReady("rewardedVideo"); }));
    ads.Show("rewardedVideo");  // nobody signed in: nothing goes over the connection
    // Closed first, because a Show while an advert is open is ignored.
    ads.overlay()->FindDeep("AdCloseBtn")->GetComponent<engine::Button>()->Click();
    app->Frame(0.02f);
    EXPECT_TRUE(socket->Emits().empty());
    ServerSignsIn(UserRecord());
    app->Frame(0.02f);
    // Removes whatever the sign-in sent, so the list below can be compared whole.
    socket->ClearEmits();
    ads.Show("rewardedVideo");
    EXPECT_EQ(socket->Emits(),
              std::vector<std::string>{R"(42["adViewStart",{"placement":"rewardedVideo","myID":12}])"});
    ASSERT_TRUE(PollUntil(ads, [&] {
        int views = 0;
        for (auto& r : http.requests())
            views += r.starts_with("POST /ads/views?game=0000000&placement=rewardedVideo");
        // Both adverts are reported over HTTP, also the one shown before the sign-in, while the
        // game connection carried only the second.
        return views == 2;
    }));
}

TEST_F(HouseAdsTest, AServiceThatNeverAnswersTheViewStartsHoldsOnlyTheNewestFewOfThem) {
    using Route = testsupport::LocalHttpServer::Route;
    // The server above answers every request it reads, so this test uses the shared one, which has
    // a route that hangs.
    testsupport::LocalHttpServer silent;
    // The session is part of the report's address, and the hanging route is set for the full
    // address with its query, so it has to be the same id.
    const std::string session = SocketManager::Instance ? SocketManager::Instance->SocketId() : "";
    silent.Set("/ads/placements?game=g", {200, "application/json", List("/v.png", "/v.png")});
    silent.Set("/v.png", {200, "image/png", png});
    silent.Set("/ads/views?game=g&placement=rewardedVideo&session=" + net::EscapeQuery(session),
               {200, "text/plain", "", Route::Kind::Hang});
    HouseAdsService ads(silent.Url());
    ads.Initialize("g", false);
    ASSERT_TRUE(PollUntil(ads, [&] { return ads.IsReady("rewardedVideo"); }));
    // Other transfers may be open in the process, so the reports are counted from this level.
    const std::size_t idle = net::HttpTransfer::ActiveTransfers();

    // Three more adverts than the limit are started, and each leaves a report without an answer.
    // Closing the overlay each time lets the next Show through.
    for (std::size_t i = 0; i < HouseAdsService::kMaxViewReports + 3; ++i) {
        ads.Show("rewardedVideo");
        ASSERT_NE(ads.overlay(), nullptr);
        ads.overlay()->FindDeep("AdCloseBtn")->GetComponent<engine::Button>()->Click();
        app->Frame(0.02f);
        ads.Poll();
    }
    // The oldest are given up (the service has had them for a whole advert); the newest still wait.
    EXPECT_TRUE(PollUntil(ads, [&] {
        // The number has to settle at exactly the limit: a higher one would mean that unanswered
        // reports pile up, a lower one that more were given up than needed.
        return net::HttpTransfer::ActiveTransfers() == idle + HouseAdsService::kMaxViewReports;
    })) << net::HttpTransfer::ActiveTransfers();
}
