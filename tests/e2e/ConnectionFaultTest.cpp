// Faults between a player and the server, through a fault-injecting proxy, with the player's client on
// the real clock and the built-in bot connected straight to the server. After each fault the client must
// end signed in with no room left over, and a new search must find a match.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "ClientProcess.h"
#include "FaultProxy.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using e2e::RealTimeClient;
using Json = ClientProcess::Json;

namespace {

bool SignedInWithoutRoom(const Json& s) {
    return s.value("connected", false) && ClientProcess::SignedIn(s) && s["room"].is_null() &&
           s["team"].is_null();
}

class ConnectionFault : public ::testing::Test {
  protected:
    void SetUp() override {
        data = e2e::TempDir("fault");
        testsupport::TestServerOptions options;
        // Accounts in a file, so that a restarted server still knows them; a room starts 2 s after its last
        // join, so a test can leave a waiting room before the match starts.
        options.env = {{"DB_PATH", data + "/server.sqlite"}, {"MATCH_START_WAIT", "2"}};
        server = std::make_unique<testsupport::TestServer>(options);
        ASSERT_TRUE(server->Start()) << server->Error();
        proxy = std::make_unique<e2e::FaultProxy>(server->Port());
        ASSERT_TRUE(proxy->running());
        std::filesystem::create_directories(data + "/bot");
        bot = RealTimeClient(server->Url(), data + "/bot", {"--bot", "--bot-name", "HataBot"});
        std::filesystem::create_directories(data + "/person");
        person = RealTimeClient(proxy->Url(), data + "/person");
        name = "hata" + std::to_string(getpid() % 100000);
        ASSERT_TRUE(person->SignUpAndIn(name, "şifre-123")) << person->Log();
    }
    void TearDown() override {
        if (person) {
            auto u = person->CurrentUsage();
            std::printf(
                "person's client on the real clock: %.1f s of CPU in %.0f s (%.1f %%), peak RSS %.1f MB\n",
                u.cpuSeconds, u.wallSeconds, 100.0 * u.cpuSeconds / u.wallSeconds, u.peakRssMb);
        }
        person.reset();
        bot.reset();
        proxy.reset();
        server.reset();
    }

    // Waits until the person is connected and signed in with no room; what it saw otherwise.
    ::testing::AssertionResult Recovers(double seconds = 20) {
        if (person->WaitFor(Json{{"cmd", "state"}}, SignedInWithoutRoom, seconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << person->Send(Json{{"cmd", "state"}}).dump() << "\n"
                                             << person->Log();
    }

    // From the menu: play screen, waiting room, search; true once the match scene has opened.
    bool Search() {
        if (person->Send(Json{{"cmd", "scene"}}).value("scene", "") != "Menu") return false;
        if (!person->Shown("//Play") && !person->ClickWhenReady("//PlayBtn")) return false;
        if (!person->Shown("//FindMatchFindBtn") && !person->ClickWhenReady("//FindMatchBtn")) return false;
        return person->ClickWhenReady("//FindMatchFindBtn");
    }

    // A new search finds the bot and the match opens; then the person leaves it through the back dialog.
    ::testing::AssertionResult ANewSearchFindsAMatch() {
        if (!Search()) return ::testing::AssertionFailure() << "could not search\n" << person->Log();
        if (!person->WaitForScene("Online", 40))
            return ::testing::AssertionFailure() << "no match\n" << person->Log() << bot->Log();
        // The back button works once play has started (after the countdown); its dialog leaves the room.
        bool dialog = person->WaitFor(
            Json{{"cmd", "click"}, {"path", "//BackBtn"}},
            [&](const Json&) {
                person->Send(Json{{"cmd", "wait"}, {"seconds", 0.7}});
                return person->Shown("//BackDialog");
            },
            20, 0.3);
        bool left = dialog && person->ClickWhenReady("//BackYesBtn", 5) && person->WaitForScene("Menu", 10);
        if (!left) return ::testing::AssertionFailure() << "could not leave the match\n" << person->Log();
        return ::testing::AssertionSuccess();
    }

    std::string data, name;
    std::unique_ptr<testsupport::TestServer> server;
    std::unique_ptr<e2e::FaultProxy> proxy;
    std::unique_ptr<ClientProcess> bot, person;
};

}  // namespace

TEST_F(ConnectionFault, DroppedInTheMenu) {
    EXPECT_EQ(proxy->Command("drop"), "ok dropped 1");
    EXPECT_TRUE(Recovers());
    EXPECT_TRUE(ANewSearchFindsAMatch());
}

TEST_F(ConnectionFault, DroppedInTheWaitingRoom) {
    ASSERT_TRUE(Search());
    ASSERT_TRUE(person->WaitFor(
        Json{{"cmd", "state"}}, [](const Json& s) { return s["room"].is_object(); }, 10))
        << person->Log();
    proxy->Command("drop");
    EXPECT_TRUE(Recovers());
    // The waiting room is back to its first state, and searching again works.
    EXPECT_TRUE(person->WaitFor(
        Json{{"cmd", "get"}, {"path", "//FindMatchFindBtn"}},
        [](const Json& a) { return a.value("visible", false); }, 5));
    EXPECT_FALSE(person->Shown("//FindMatchCancelBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//FindMatchFindBtn"));
    EXPECT_TRUE(person->WaitForScene("Online", 40)) << person->Log();
}

TEST_F(ConnectionFault, DroppedInTraining) {
    ASSERT_TRUE(person->ClickWhenReady("//PlayBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//TrainingBtn"));
    ASSERT_TRUE(person->WaitForScene("Offline", 10)) << person->Log();
    person->Send(Json{{"cmd", "wait"}, {"seconds", 1.0}});
    proxy->Command("drop");
    // Leaving works once the connection is back: the server answers it.
    ASSERT_TRUE(person->ClickWhenReady("//BackBtn"));
    ASSERT_TRUE(person->ClickWhenReady("//BackYesBtn"));
    EXPECT_TRUE(person->WaitForScene("Menu", 20)) << person->Log();
    EXPECT_TRUE(Recovers());
    EXPECT_TRUE(ANewSearchFindsAMatch());
}

TEST_F(ConnectionFault, TheServerIsKilledAndRestarted) {
    ASSERT_TRUE(server->Restart()) << server->Error();
    EXPECT_TRUE(Recovers(30));
    EXPECT_TRUE(ANewSearchFindsAMatch());
}
TEST_F(ConnectionFault, HalfOpenForTenSecondsThenANewPath) {
    EXPECT_EQ(proxy->Command("freeze"), "ok froze 1");
    std::this_thread::sleep_for(std::chrono::seconds(10));
    // The client's side of the dead path breaks; the server still holds its end, half-open.
    EXPECT_EQ(proxy->Command("cut-clients"), "ok cut 1");
    EXPECT_TRUE(Recovers());
    EXPECT_TRUE(ANewSearchFindsAMatch());
}

TEST_F(ConnectionFault, DroppedInAnOnlineMatch) {
    ASSERT_TRUE(Search());
    ASSERT_TRUE(person->WaitForScene("Online", 40)) << person->Log();
    // Once play runs, the link drops: the match ends here with a message, and its button goes home.
    ASSERT_TRUE(person->WaitFor(
        Json{{"cmd", "get"}, {"path", "//ShootBtn"}}, [](const Json& a) { return a.value("visible", false); },
        15));
    person->Send(Json{{"cmd", "wait"}, {"seconds", 4.0}});
    proxy->Command("drop");
    ASSERT_TRUE(person->WaitFor(
        Json{{"cmd", "get"}, {"path", "//ConnectionLostHomeBtn"}},
        [](const Json& a) { return a.value("visible", false); }, 10))
        << person->Log();
    person->Send(Json{{"cmd", "wait"}, {"seconds", 0.8}});
    EXPECT_TRUE(person->Send(Json{{"cmd", "screenshot"}, {"path", data + "/connection-lost.png"}})
                    .value("ok", false));
    ASSERT_TRUE(person->ClickWhenReady("//ConnectionLostHomeBtn"));
    ASSERT_TRUE(person->WaitForScene("Menu", 10));
    EXPECT_TRUE(Recovers());
    EXPECT_TRUE(ANewSearchFindsAMatch());
}
