#include <gtest/gtest.h>

#include "ClientProcess.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

// A lone player finds a match and the built-in bot (another client process started with --bot) joins it:
// the match is played to its end, both leave through their result screens, and the server records it.
TEST(BotMatch, APlayerAndTheBotPlayAWholeMatch) {
    testsupport::TestServer server({.env = {{"MATCH_LENGTH", "15"}}});
    ASSERT_TRUE(server.Start()) << server.Error();
    ClientProcess bot(server.Url(), e2e::TempDir("bot"), {"--bot", "--bot-name", "TestBot"});
    std::string personDir = e2e::TempDir("person");
    {
        ClientProcess person(server.Url(), personDir);
        ASSERT_TRUE(person.SignUpAndIn("insan" + std::to_string(getpid() % 100000), "maç-şifresi"))
            << person.Log();
        ASSERT_TRUE(person.ClickWhenReady("//PlayBtn"));
        ASSERT_TRUE(person.ClickWhenReady("//FindMatchBtn"));
        ASSERT_TRUE(person.ClickWhenReady("//FindMatchFindBtn"));
        ASSERT_TRUE(person.WaitForScene("Online", 20)) << "the bot did not join\n" << bot.Log();
        ASSERT_TRUE(bot.WaitForScene("Online", 5));

        // The person stands still; the clock runs out and a result screen shows.
        auto resultShown = [](const Json& a) { return a.value("ok", false) && a.value("visible", false); };
        ASSERT_TRUE(person.WaitFor(Json{{"cmd", "get"}, {"path", "//WinLoseHomeBtn"}}, resultShown, 40, 0.5))
            << person.Log();
        // The bot goes home from its result screen by itself and queues for the next match.
        EXPECT_TRUE(bot.WaitForScene("Menu", 15)) << bot.Log();
        ASSERT_TRUE(person.ClickWhenReady("//WinLoseHomeBtn"));
        ASSERT_TRUE(person.WaitForScene("Menu", 10));
    }
    // The result is recorded: the next start signs in by itself, and its record counts one match played.
    ClientProcess again(server.Url(), personDir);
    ASSERT_TRUE(again.WaitForScene("Menu", 10));
    ASSERT_TRUE(again.WaitFor(
        Json{{"cmd", "state"}}, [](const Json& s) { return s["user"].is_object(); }, 5));
    Json user = again.Send(Json{{"cmd", "state"}})["user"];
    EXPECT_EQ(user.value("g", 0), 1) << user.dump();
    EXPECT_EQ(user.value("lm", "").size(), 2u) << user.dump();  // one result and its comma
}
