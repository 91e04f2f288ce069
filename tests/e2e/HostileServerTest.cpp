// The real client against a hostile or broken server (tests/support/hostile-server.js): every case of
// that server is sent in the menu, on a screen, in a waiting room and in a match. After each the client
// still answers its control interface, its memory and its log stay within their bounds, and a
// screenshot is taken (under the build tree's e2e-output) to show that the screen is sane.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientProcess.h"
#include "HostileServer.h"

namespace {

using Json = e2e::ClientProcess::Json;

// What one hostile case may cost the client at most. The largest case holds a 10 MB frame, read once
// into the inbound queue and once into the document, and a room of 100 000 entries; the client starts at
// about 30 MB and peaks a little over 200 MB over the whole test.
constexpr double kMaxPeakRssMb = 400;
constexpr std::size_t kMaxLogBytesPerCase = 16 * 1024;  // about a hundred lines

const char* const kCases[] = {"deep", "long", "flood", "surrogate", "logs", "numbers", "refuse"};

std::size_t FileSize(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::size_t>(size);
}

class HostileServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        dir = e2e::TempDir("hostile-server");
        std::filesystem::create_directories(dir + "/data");
        client = std::make_unique<e2e::ClientProcess>(server.Url(), dir + "/data");
    }

    e2e::ClientProcess& c() { return *client; }
    int Connections() { return server.Command("stats").value("connections", -1); }
    Json State() { return c().Send(Json{{"cmd", "state"}}, std::chrono::seconds(30)); }

    // Signs in through the settings pop-up; the server takes any name and password.
    bool SignIn() {
        if (!c().WaitForScene("Menu", 10) || !c().ClickWhenReady("//SettingsBtn") ||
            !c().ClickWhenReady("//ProfileBtn") || !c().ClickWhenReady("//ProfileSigninBtn") ||
            !c().Type("//signinUsernameEmail", "kotu") || !c().Type("//signinPassword", "sifre") ||
            !c().ClickWhenReady("//ProfileSigninOkeyBtn") ||
            !c().WaitFor(Json{{"cmd", "state"}}, e2e::ClientProcess::SignedIn, 10))
            return false;
        for (int i = 0; i < 3 && c().Send(Json{{"cmd", "get"}, {"path", "//Settings"}}).value("ok", false);
             ++i)
            if (!c().ClickWhenReady("//CloseBtn")) return false;
        return true;
    }

    // Closes every notification and friend request, the topmost first (Esc closes it, as the close
    // button would): their shake keeps the guarded buttons inert.
    void CloseNotifications() {
        auto open = [&](const char* path) {
            return c().Send(Json{{"cmd", "get"}, {"path", path}}).value("ok", false);
        };
        for (int i = 0; i < 40 && (open("//Notification") || open("//FriendRequest")); ++i) {
            c().Send(Json{{"cmd", "key"}, {"key", "escape"}});
            c().Send(Json{{"cmd", "wait"}, {"seconds", 0.1}});
        }
    }

    // Sends `name` where the client is (`place`) and checks what any case must leave.
    void Attack(const std::string& place, const std::string& name) {
        SCOPED_TRACE(place + " / " + name);
        std::size_t logBefore = FileSize(dir + "/data/client.log");
        int connectionsBefore = Connections();
        Json sent = server.Command("case " + name);
        ASSERT_TRUE(sent.value("ok", false)) << sent.dump();
        ASSERT_TRUE(
            c().Send(Json{{"cmd", "wait"}, {"seconds", 1.0}}, std::chrono::seconds(60)).value("ok", false))
            << "the client stopped answering";
        if (name == "refuse") CheckRefusal(place);
        Json state = State();
        ASSERT_TRUE(state.value("ok", false)) << "no answer to \"state\"";
        if (name != "refuse") {
            EXPECT_EQ(Connections(), connectionsBefore) << "the connection did not go on";
        }
        if (name == "surrogate" || name == "deep") {
            const Json& friends = state["acceptedFriends"];
            ASSERT_TRUE(friends.is_array() && !friends.empty()) << state.dump().substr(0, 500);
            EXPECT_EQ(friends[0].value("name", ""), "Ali\xEF\xBF\xBDVeli");
        }
        if (name == "numbers") {
            EXPECT_EQ(state["user"].value("bd", ""), "0,1,2,");
            if (c().Shown("//coinText")) {  // the main screen's or the play screen's
                EXPECT_EQ(c().Text("//coinText"), "999999999");
                EXPECT_EQ(c().Text("//ticketText"), "-999999999");
            }
            if (place == "match") {
                std::string clock = c().Text("//timerText");  // held to a whole match, then counted down
                EXPECT_TRUE(clock.size() == 7 && clock <= "03 : 00") << clock;
            }
        }
        if (name == "long" && c().Shown("//NotificationText")) {
            EXPECT_LE(c().Text("//NotificationText").size(), 300u * 2 + 3);  // 300 two-byte code points, "…"
        }
        auto usage = c().CurrentUsage();
        std::size_t logGrowth = FileSize(dir + "/data/client.log") - logBefore;
        std::printf("%-12s %-9s peak %.0f MB, log +%zu bytes\n", place.c_str(), name.c_str(), usage.peakRssMb,
                    logGrowth);
        EXPECT_LT(usage.peakRssMb, kMaxPeakRssMb);
        EXPECT_LT(logGrowth, kMaxLogBytesPerCase);
        EXPECT_TRUE(c().Screenshot(dir + "/" + place + "-" + name + ".png"));
        if (place != "match") CloseNotifications();
    }

    // A refusal in the middle of the session: the state says so at once, the menu shows the banner while
    // the server refuses the reconnects, then the client is connected and signed in again.
    void CheckRefusal(const std::string& place) {
        Json state = State();
        EXPECT_FALSE(state.value("connected", true)) << "a refused session must not read as connected";
        if (place != "match") {
            EXPECT_TRUE(c().WaitFor(
                Json{{"cmd", "get"}, {"path", "//ConnectionBanner"}},
                [](const Json& a) { return a.value("visible", false); }, 3))
                << "no lost-connection banner";
            EXPECT_TRUE(c().Screenshot(dir + "/" + place + "-refuse-banner.png"));
        }
        EXPECT_TRUE(c().WaitFor(
            Json{{"cmd", "state"}},
            [](const Json& s) { return s.value("connected", false) && e2e::ClientProcess::SignedIn(s); }, 20))
            << "not connected again";
        EXPECT_GE(server.Command("stats").value("refused", 0), 1) << "the reconnects were not refused first";
    }

    void AttackEverything(const std::string& place) {
        for (const char* name : kCases) {
            Attack(place, name);
            if (HasFatalFailure()) return;
        }
    }

    e2e::HostileServer server;
    std::string dir;
    std::unique_ptr<e2e::ClientProcess> client;
};

TEST_F(HostileServerTest, NoPayloadCrashesFreezesOrFloodsTheClientAnywhere) {
    ASSERT_TRUE(SignIn()) << c().Log();
    // The friend list pushed after the sign-in holds a lone surrogate: it arrives, on the one connection.
    EXPECT_EQ(Connections(), 1);

    AttackEverything("menu");
    if (HasFatalFailure()) return;

    ASSERT_TRUE(c().ClickWhenReady("//FriendsBtn")) << c().Log();
    AttackEverything("friends");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(c().ClickWhenReady("//Friends/BackBtn") &&
                c().WaitFor(
                    Json{{"cmd", "get"}, {"path", "//Main"}},
                    [](const Json& a) { return a.value("visible", false); }, 5))
        << c().Log();

    auto enterWaitingRoom = [&] {
        if (!c().Shown("//PrePlayFriend") &&
            !(c().ClickWhenReady("//PlayBtn") && c().ClickWhenReady("//FindMatchBtn")))
            return false;
        return c().ClickWhenReady("//PrePlayFriend/Panel/FindMatchFindBtn") &&
               c().WaitFor(
                   Json{{"cmd", "state"}}, [](const Json& s) { return s["room"].is_object(); }, 5);
    };
    ASSERT_TRUE(enterWaitingRoom()) << c().Log();
    AttackEverything("waitingroom");
    if (HasFatalFailure()) return;

    // The refusal took the client out of its room; a new search finds it again, and the match starts.
    ASSERT_TRUE(enterWaitingRoom()) << c().Log();
    ASSERT_TRUE(server.Command("match").value("ok", false));
    ASSERT_TRUE(c().WaitForScene("Online", 15)) << c().Log();
    ASSERT_TRUE(c().Send(Json{{"cmd", "wait"}, {"seconds", 1.0}}).value("ok", false));
    AttackEverything("match");
}

}  // namespace
