// The economy with the real server and its real advertising service: buying and selecting a disc that
// then shows in training (on the real clock, as players run it, with what the client cost measured), the
// daily reward doubled by a rewarded advert that runs to its end, a free ticket from the shop, and the
// interstitial after an online match, skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "ClientProcess.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

namespace {

// Short adverts, so that watching one takes a few seconds of the test.
testsupport::TestServerOptions AdvertServer(std::vector<std::pair<std::string, std::string>> more = {}) {
    testsupport::TestServerOptions o;
    // A rewarded advert lasts 3 s; an interstitial lasts 5 s and can be skipped after 2 s. The
    // waits in the tests below are chosen around these numbers, so change them together.
    o.env = {{"ADS_REWARDED_SECONDS", "3"},
             {"ADS_INTERSTITIAL_SECONDS", "5"},
             {"ADS_INTERSTITIAL_SKIP_AFTER", "2"}};
    for (auto& m : more) o.env.push_back(m);
    return o;
}

// The user record's value of `key` from the client's state, as text.
std::string UserValue(ClientProcess& c, const char* key) {
    // An empty result means that there is no signed-in user or that the record lacks the key.
    // Callers therefore see a plain mismatch and no exception.
    Json s = c.Send(Json{{"cmd", "state"}});
    if (!s.contains("user") || !s["user"].is_object() || !s["user"].contains(key)) return "";
    const Json& v = s["user"][key];
    // Strings are returned without their JSON quotes and other values as JSON text, so the number
    // 1100 compares equal to "1100".
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The predicate ignores the answer it is given and asks again through UserValue, so each round
// sends two "state" commands. The comparison is on exact text.
bool UserValueBecomes(ClientProcess& c, const char* key, const std::string& want, double seconds) {
    return c.WaitFor(
        Json{{"cmd", "state"}}, [&](const Json&) { return UserValue(c, key) == want; }, seconds);
}

}  // namespace

// A purchase is followed through each place it must show: the user record, the shop, the inventory
// and the player's sprite in training. The arguments are spelled out without --fixed-dt, so the
// CPU share measured at the end relates to real time.
TEST(EconomyJourney, ANewPlayerBuysADiscSelectsItAndTrainsWithItsSkinOnTheRealClock) {
    testsupport::TestServer server(AdvertServer());
    ASSERT_TRUE(server.Start()) << server.Error();
    std::string dir = e2e::TempDir("economy-skin");
    std::vector<std::string> argv = {
        ClientProcess::ProgramPath(), "--headless", "--control", "--server", server.Url(), "--data-dir", dir};
    ClientProcess client(argv, {}, dir + "/client.log");
    // Taken as a baseline, so that the CPU spent before this point is left out of the figure
    // printed at the end.
    double cpuAtStart = e2e::CostOf(client.pid()).cpuSeconds;
    auto wallStart = std::chrono::steady_clock::now();

    // The process id in the name makes it differ between runs, and SignUpAndIn also takes the
    // plain daily reward before it returns.
    ASSERT_TRUE(client.SignUpAndIn("alici" + std::to_string(getpid() % 100000), "disk-şifre"))
        << client.Log();
    ASSERT_TRUE(UserValueBecomes(client, "co", "1100", 5)) << "the plain daily reward of day 0 is 100 coins";
    ASSERT_TRUE(client.ClickWhenReady("//ShopBtn")) << client.Log();
    EXPECT_EQ(client.Text("//coinText"), "1100");
    // Disc 5 (300 coins) is the sixth cell: two steps right bring it into the window.
    ASSERT_TRUE(client.ClickWhenReady("//DiscRightBtn", 5, 0.3));
    ASSERT_TRUE(client.ClickWhenReady("//DiscRightBtn", 5, 0.3));
    EXPECT_TRUE(client.Screenshot(dir + "/shop.png"));
    ASSERT_TRUE(client.ClickWhenReady("//Disc5/DiscBuyBtn", 5, 0.5));
    // 1100 coins less the price of 300 leaves 800.
    ASSERT_TRUE(UserValueBecomes(client, "co", "800", 5)) << client.Log();
    // The owned discs are a list with a comma after each number. Disc 0 is in it although this
    // test never buys it.
    EXPECT_EQ(UserValue(client, "bd"), "0,5,");
    // The label is polled because it may be redrawn a little later than the state changes.
    EXPECT_TRUE(client.WaitFor(
        Json{{"cmd", "get"}, {"path", "//coinText"}},
        [](const Json& a) { return a.value("text", "") == "800"; }, 3));
    EXPECT_TRUE(client.Shown("//Disc5/OwnedMarker"));

    ASSERT_TRUE(client.ClickWhenReady("//CloseBtn"));
    ASSERT_TRUE(client.ClickWhenReady("//InventoryBtn"));
    ASSERT_TRUE(client.ClickWhenReady("//Disc5/DiscSelectBtn", 5, 0.5)) << client.Log();
    ASSERT_TRUE(UserValueBecomes(client, "d", "5", 5)) << client.Log();
    EXPECT_TRUE(client.WaitFor(
        Json{{"cmd", "get"}, {"path", "//Disc5/SelectedMarker"}},
        [](const Json& a) { return a.value("active", false); }, 3));
    EXPECT_TRUE(client.Screenshot(dir + "/inventory.png"));

    ASSERT_TRUE(client.ClickWhenReady("//CloseBtn"));
    ASSERT_TRUE(client.ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(client.ClickWhenReady("//TrainingBtn"));
    ASSERT_TRUE(client.WaitForScene("Offline", 5)) << client.Log();
    client.Send(Json{{"cmd", "wait"}, {"seconds", 1}});
    EXPECT_EQ(client.Send(Json{{"cmd", "get"}, {"path", "//Player"}}).value("sprite", ""), "discs/disc5");
    EXPECT_TRUE(client.Screenshot(dir + "/training.png"));

    // CostOf reports totals since the process began, so the cost of the journey is the difference
    // of two readings.
    double cpu = e2e::CostOf(client.pid()).cpuSeconds - cpuAtStart;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    double rss = e2e::CostOf(client.pid()).peakRssMb;
    // An unreadable figure is -1, so this check also stops a failed reading from passing the upper
    // limit below. The value is a peak, so a single reading at the end covers the whole run.
    EXPECT_GT(rss, 0);
    EXPECT_LT(rss, 300) << "a leak check, not a timing";
    std::printf(
        "economy on the real clock: client %.1f s CPU over %.1f s (%.0f %%), peak RSS %.1f MB; "
        "screenshots in %s\n",
        cpu, wall, 100.0 * cpu / wall, rss, dir.c_str());
}

// Coins go from 1000 to 1200 and tickets to 11, each paid only after an advert has run to its end.
// The last part closes an advert early and expects no change.
TEST(EconomyJourney, TheDailyRewardDoubledByARewardedAdvertAndAFreeTicketFromTheShop) {
    testsupport::TestServer server(AdvertServer());
    ASSERT_TRUE(server.Start()) << server.Error();
    std::string dir = e2e::TempDir("economy-daily");
    ClientProcess client(server.Url(), dir, {"--lockstep"});
    // The true argument leaves the daily reward untaken, so the doubled version can still be
    // chosen here.
    ASSERT_TRUE(client.SignUpAndIn("gunluk" + std::to_string(getpid() % 100000), "ödül-123", true))
        << client.Log();
    ASSERT_TRUE(client.Shown("//Daily")) << "the sign-in answer of a new account opens the daily reward";
    EXPECT_TRUE(client.Shown("//Day0/Highlight"));
    EXPECT_TRUE(client.Screenshot(dir + "/daily.png"));

    ASSERT_TRUE(client.ClickWhenReady("//Take2XBtn", 5, 0.5)) << client.Log();
    ASSERT_TRUE(client.Shown("//AdOverlay")) << "the rewarded advert shows over the daily screen\n"
                                             << client.Log();
    EXPECT_TRUE(client.Shown("//AdCloseBtn"));
    EXPECT_FALSE(client.Shown("//AdSkipBtn"));
    EXPECT_TRUE(client.Screenshot(dir + "/advert-rewarded.png"));
    // Still the starting amount: the reward must not be paid while the advert is running.
    EXPECT_EQ(UserValue(client, "co"), "1000");
    // With the 0.5 s that the click settled, about 2 s of the 3 s advert have passed, so it must
    // still be showing.
    client.Send(Json{{"cmd", "wait"}, {"seconds", 1.5}});
    EXPECT_TRUE(client.Shown("//AdOverlay")) << "it runs to its end";
    EXPECT_TRUE(client.Shown("//Daily"));
    // The day's 100 coins count twice: 1000 + 2 × 100 = 1200.
    ASSERT_TRUE(UserValueBecomes(client, "co", "1200", 5)) << client.Log();
    EXPECT_FALSE(client.Shown("//AdOverlay"));
    EXPECT_TRUE(client.Shown("//Main"));
    EXPECT_TRUE(client.WaitFor(
        Json{{"cmd", "get"}, {"path", "//coinText"}},
        [](const Json& a) { return a.value("text", "") == "1200"; }, 3));

    // A free ticket: the shop's tickets page, a rewarded advert to its end, one more ticket.
    ASSERT_TRUE(client.ClickWhenReady("//ShopBtn"));
    ASSERT_TRUE(client.ClickWhenReady("//TicketsBtn", 5, 0.3));
    EXPECT_TRUE(client.Screenshot(dir + "/shop-tickets.png"));
    ASSERT_TRUE(client.ClickWhenReady("//EarnTicketBtn", 5, 0.3));
    ASSERT_TRUE(client.Shown("//AdOverlay")) << client.Log();
    // The 6 s limit leaves room for the whole 3 s advert and for the server's answer after it.
    ASSERT_TRUE(UserValueBecomes(client, "ti", "11", 6)) << client.Log();
    EXPECT_TRUE(client.WaitFor(
        Json{{"cmd", "get"}, {"path", "//ticketText"}},
        [](const Json& a) { return a.value("text", "") == "11"; }, 3));
    // Closed early, the advert pays nothing.
    ASSERT_TRUE(client.ClickWhenReady("//EarnTicketBtn", 5, 0.3));
    ASSERT_TRUE(client.ClickWhenReady("//AdCloseBtn", 5, 0.5));
    // This is longer than a full advert, so a ticket paid by mistake would have arrived before the
    // count is read again.
    client.Send(Json{{"cmd", "wait"}, {"seconds", 3.5}});
    EXPECT_EQ(UserValue(client, "ti"), "11");
    std::printf("screenshots in %s\n", dir.c_str());
}

// Two clients play a match cut to 6 s, and the advert on the result screen is checked before and
// after it becomes skippable.
TEST(EconomyJourney, AfterAnOnlineMatchTheInterstitialShowsAndCanBeSkipped) {
    testsupport::TestServer server(AdvertServer({{"MATCH_LENGTH", "6"}}));
    ASSERT_TRUE(server.Start()) << server.Error();
    std::string dir = e2e::TempDir("economy-interstitial");
    // The bot gets a data folder of its own, so the clients do not share preferences or a
    // credential. Locals are destroyed in reverse order, so both clients quit while the server is
    // still running.
    ClientProcess bot(server.Url(), e2e::TempDir("economy-bot"), {"--bot", "--bot-name", "ReklamBot"});
    ClientProcess person(server.Url(), dir, {"--lockstep"});
    ASSERT_TRUE(person.SignUpAndIn("izleyen" + std::to_string(getpid() % 100000), "maç-şifre"))
        << person.Log();
    ASSERT_TRUE(person.ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(person.ClickWhenReady("//FindMatchBtn"));
    ASSERT_TRUE(person.ClickWhenReady("//FindMatchFindBtn"));
    ASSERT_TRUE(person.WaitForScene("Online", 40)) << "the bot did not join\n" << bot.Log();
    // 6 s of play after the 3 s start, then the result screen fills its rows and asks for the advert.
    ASSERT_TRUE(person.WaitFor(
        Json{{"cmd", "get"}, {"path", "//AdOverlay"}}, [](const Json& a) { return a.value("active", false); },
        30))
        << person.Log();
    // This has to follow the overlay's appearance at once, since the skip button is due after 2 s.
    EXPECT_FALSE(person.Shown("//AdSkipBtn")) << "not skippable at first";
    EXPECT_TRUE(person.Screenshot(dir + "/advert-interstitial.png"));
    // The 4 s limit covers the 2 s before skipping is allowed, and the overlay check that follows
    // shows that the button came before the advert's own end at 5 s.
    ASSERT_TRUE(person.WaitFor(
        Json{{"cmd", "get"}, {"path", "//AdSkipBtn"}}, [](const Json& a) { return a.value("active", false); },
        4));
    EXPECT_TRUE(person.Shown("//AdOverlay")) << "skippable before its end";
    ASSERT_TRUE(person.ClickWhenReady("//AdSkipBtn", 3, 0.3)) << person.Log();
    EXPECT_FALSE(person.Shown("//AdOverlay"));
    ASSERT_TRUE(person.ClickWhenReady("//WinLoseHomeBtn")) << person.Log();
    EXPECT_TRUE(person.WaitForScene("Menu", 10)) << person.Log();
    // The bot is only asked for its scene and gets no clicks from the test, so it has to return to
    // the menu by itself.
    EXPECT_TRUE(bot.WaitForScene("Menu", 20)) << "the bot skips its advert and goes home too\n" << bot.Log();
    std::printf("screenshots in %s\n", dir.c_str());
}
