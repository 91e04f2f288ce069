// HTTP downloads against a local server that answers well and badly.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/HttpDownload.h"
#include "support/LocalHttpServer.h"

using net::HttpDownload;
using net::HttpLimits;
using net::HttpResult;
using Route = testsupport::LocalHttpServer::Route;
using namespace std::chrono_literals;

namespace {

// Polls as the main thread does each frame, until the result is there or `limit` has passed.
std::optional<HttpResult> Await(HttpDownload& d, std::chrono::milliseconds limit = 5s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (auto r = d.TakeResult()) return r;
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

// Cancelling wakes the worker at once, so this is far shorter than its one-second wait.
bool TransfersDropTo(std::size_t n, std::chrono::milliseconds limit = 300ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (HttpDownload::ActiveTransfers() != n)
        if (std::chrono::steady_clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(1ms);
    return true;
}

}  // namespace

TEST(HttpDownload, HandsOverWholeAnswersAndRefusesEveryOtherKindWithOneLine) {
    testsupport::LocalHttpServer server;
    const std::string picture = "\x89PNG\r\n\x1a\nsome picture bytes";
    constexpr std::size_t kLimit = 64 * 1024;
    server.Set("/ok.png", Route{200, "image/png", picture});
    server.Set("/gone", Route{404, "text/plain", "not found"});
    server.Set("/cut", Route{200, "image/png", std::string(10000, 'p'), Route::Kind::CutShort});
    server.Set("/flood", Route{200, "image/png", "", Route::Kind::Flood, 50u << 20});
    server.Set("/declared", Route{200, "image/png", "", Route::Kind::FloodDeclared, 50u << 20});
    server.Set("/hang", Route{200, "image/png", "", Route::Kind::Hang});
    const HttpLimits limits{kLimit, 400ms, 400ms};

    struct Case {
        std::string url;
        bool ok;
        const char* error;  // a part of the error line
    } cases[] = {
        {server.Url() + "/ok.png", true, ""},
        {server.Url() + "/gone", false, "HTTP 404"},
        {server.Url() + "/cut", false, ""},
        {server.Url() + "/flood", false, "larger than 65536 bytes"},     // stopped as it grows
        {server.Url() + "/declared", false, "larger than 65536 bytes"},  // refused by its length
        {server.Url() + "/hang", false, "no complete answer within 400 ms"},
        {"http://127.0.0.1:1/nothing", false, ""},  // nobody listens
        {"ftp://127.0.0.1/x.png", false, "is not an http:// or https:// address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpDownload d(c.url, limits);
        auto r = Await(d);
        ASSERT_TRUE(r) << "no result";
        EXPECT_FALSE(d.running());
        EXPECT_EQ(r->ok, c.ok) << r->error;
        EXPECT_EQ(r->error.empty(), c.ok);
        EXPECT_NE(r->error.find(c.error), std::string::npos) << r->error;
        EXPECT_EQ(r->error.find('\n'), std::string::npos);
        if (c.ok) {
            EXPECT_EQ(r->body, picture);
            EXPECT_EQ(r->contentType, "image/png");
        } else {
            EXPECT_TRUE(r->body.empty()) << "a refused body is not handed over";
        }
    }
    // The flood was cut off near the limit, not read to its 50 MB.
    EXPECT_LT(server.bytesSent(), 16u << 20);
    EXPECT_TRUE(TransfersDropTo(0));
}

TEST(HttpDownload, ACancelledOrReplacedDownloadStopsAtOnceAndHandsNothingOver) {
    testsupport::LocalHttpServer server;
    server.Set("/hang", Route{200, "image/png", "", Route::Kind::Hang});
    server.Set("/ok", Route{200, "image/png", "picture"});
    const std::size_t before = HttpDownload::ActiveTransfers();

    HttpDownload first(server.Url() + "/hang", HttpLimits{1024, 30s, 30s});
    ASSERT_TRUE(first.running());
    EXPECT_EQ(HttpDownload::ActiveTransfers(), before + 1);
    // Replaced: the hanging one stops well before its 30 s time-out, the new one is handed over.
    first = HttpDownload(server.Url() + "/ok");
    auto r = Await(first);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "picture");
    EXPECT_TRUE(TransfersDropTo(before));

    {
        HttpDownload gone(server.Url() + "/hang", HttpLimits{1024, 30s, 30s});
        EXPECT_TRUE(TransfersDropTo(before + 1));
    }  // destroyed while it waits
    EXPECT_TRUE(TransfersDropTo(before));

    HttpDownload cancelled(server.Url() + "/ok");
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.running());
    EXPECT_FALSE(cancelled.TakeResult());
    EXPECT_TRUE(TransfersDropTo(before));
}
