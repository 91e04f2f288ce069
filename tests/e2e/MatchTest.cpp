// Whole online matches through the real server, shortened by the server's MATCH_LENGTH: a person-like
// scripted client (driven through its joystick and shoot key, in lock-step so its play does not depend
// on how busy the machine is) against the built-in bot (another client process started with --bot).
// A goal scored through physics must show on both clients, each must show its own result screen and go
// home, and the server's record must show in the league table and in the profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "ClientProcess.h"
#include "MatchScreens.h"
#include "PitchDriver.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using e2e::ResultScreen;
using e2e::Score;
using e2e::ScreenFor;
using Json = ClientProcess::Json;

namespace {

// The league table row of `user` on the play screen, {points, wins} as shown; empty while not listed.
// A row's name label reads "<rank>. <user name>".
std::pair<std::string, std::string> LeagueRow(ClientProcess& c, const std::string& user) {
    Json tree = c.Send(Json{{"cmd", "tree"}, {"path", "//Play"}});
    auto named = [&](const Json& n) {
        std::string text = n.value("text", "");
        std::string tail = ". " + user;
        return n.value("name", "") == "nameText" && text.size() > tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    std::pair<std::string, std::string> row;
    std::function<void(const Json&)> walk = [&](const Json& n) {
        if (!n.contains("children")) return;
        bool mine = false;
        for (const Json& ch : n["children"]) mine = mine || named(ch);
        if (mine)
            for (const Json& ch : n["children"]) {
                if (ch.value("name", "") == "lsText") row.first = ch.value("text", "");
                if (ch.value("name", "") == "wText") row.second = ch.value("text", "");
            }
        for (const Json& ch : n["children"]) walk(ch);
    };
    if (tree.contains("tree"))
        for (const Json& r : tree["tree"]) walk(r);
    return row;
}

// League points as the server counts them: a win 3, a draw 1, a loss takes 1 (never below 0).
struct Record {
    int points = 0, wins = 0, losses = 0, games = 0;
    void Add(const std::string& screen) {
        ++games;
        if (screen == "WinScreen")
            points += 3, ++wins;
        else if (screen == "DrawScreen")
            points += 1;
        else
            points = std::max(0, points - 1), ++losses;
    }
};

}  // namespace

TEST(Match, APersonAndTheBotPlayToAGoalTheirResultsAndBackHome) {
    testsupport::TestServer server({.env = {{"MATCH_LENGTH", "40"}}});
    ASSERT_TRUE(server.Start()) << server.Error();
    std::string shots = e2e::TempDir("match-shots"), personDir = e2e::TempDir("match-person");
    std::string name = "insan" + std::to_string(getpid() % 100000);
    ClientProcess bot(server.Url(), e2e::TempDir("match-bot"), {"--bot", "--bot-name", "TestBot"});
    Record mine, bots;
    {
        ClientProcess person(server.Url(), personDir, {"--lockstep"});
        ASSERT_TRUE(person.SignUpAndIn(name, "maç-şifresi")) << person.Log();
        // A goalless match is played to its draw and another one started, up to three.
        bool goal = false;
        for (int match = 0; match < 3 && !goal; ++match) {
            SCOPED_TRACE("match " + std::to_string(match + 1));
            ASSERT_TRUE(person.ClickWhenReady("//PlayBtn"));
            ASSERT_TRUE(person.ClickWhenReady("//FindMatchBtn"));
            ASSERT_TRUE(person.ClickWhenReady("//FindMatchFindBtn"));
            ASSERT_TRUE(person.WaitForScene("Online", 30)) << "the bot did not join\n" << bot.Log();
            ASSERT_TRUE(bot.WaitForScene("Online", 10)) << bot.Log();
            Json state = person.Send(Json{{"cmd", "state"}});
            std::string team = state.value("team", ""), me = state.value("socketId", "");
            ASSERT_TRUE(team == "red" || team == "blue") << state.dump();
            std::string botTeam = bot.Send(Json{{"cmd", "state"}}).value("team", "");
            EXPECT_NE(botTeam, team);

            // The start: the server's match length once all are ready, then the 3 s countdown.
            ASSERT_TRUE(person.WaitFor(
                Json{{"cmd", "get"}, {"path", "//timerText"}},
                [](const Json& a) {
                    return a.value("text", "") == "00 : 40" || a.value("text", "") == "00 : 39";
                },
                10))
                << person.Log();
            person.Send(Json{{"cmd", "wait"}, {"seconds", 3.05}});
            EXPECT_TRUE(
                person.Send(Json{{"cmd", "screenshot"}, {"path", shots + "/match.png"}}).value("ok", false));

            // Play until the clock runs out. The first goal, whoever scores it, must show on both.
            e2e::PitchDriver driver(person, "//" + me, team == "red" ? 11.8f : -11.8f, false);
            for (int step = 0; step < 1200; ++step) {
                if (!driver.Step()) break;
                if (step % 10 != 0) continue;
                if (person.Text("//timerText") == "00 : 00" || !ResultScreen(person).empty()) break;
                std::string score = Score(person);
                if (!goal && score != "0:0") {
                    goal = true;
                    EXPECT_TRUE(person.Send(Json{{"cmd", "screenshot"}, {"path", shots + "/goal.png"}})
                                    .value("ok", false));
                    EXPECT_TRUE(bot.WaitFor(
                        Json{{"cmd", "get"}, {"path", "//goalImg"}},
                        [&](const Json&) { return Score(bot) != "0:0"; }, 3))
                        << "the bot's pitch shows " << Score(bot) << ", the person's " << score;
                }
            }
            driver.Release();

            // Each side gets its own result screen from the owner's "timeUp"; the bot stays on its own for
            // 3 s of its own time, so both are watched together, a step of the person at a time. The wait
            // is bounded on the real clock: the person's lock-step frames catch up on its game clock in
            // bursts on a loaded machine, while the owner's clock (either client) runs on its own.
            std::string personScreen, botScreen, personScore, botScore;
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(40);
            while ((personScreen.empty() || botScreen.empty()) && std::chrono::steady_clock::now() < giveUp) {
                if (personScreen.empty() && !(personScreen = ResultScreen(person)).empty())
                    personScore = Score(person);
                if (botScreen.empty() && !(botScreen = ResultScreen(bot)).empty()) botScore = Score(bot);
                person.Send(Json{{"cmd", "wait"}, {"seconds", 0.1}});
            }
            auto seen = [&](ClientProcess& c) {
                return c.Send(Json{{"cmd", "scene"}}).value("scene", "") + ", clock " +
                       c.Text("//timerText") + ", score " + Score(c) + "\n" + c.Log();
            };
            ASSERT_FALSE(personScreen.empty()) << seen(person);
            ASSERT_FALSE(botScreen.empty()) << seen(bot);
            EXPECT_EQ(botScore, personScore);
            EXPECT_EQ(personScreen, ScreenFor(team, personScore)) << personScore;
            EXPECT_EQ(botScreen, ScreenFor(botTeam, personScore)) << personScore;
            goal = goal || personScore != "0:0";
            mine.Add(personScreen);
            bots.Add(botScreen);
            // Once the members panel is up, the own name is in its first row.
            EXPECT_TRUE(person.WaitFor(
                Json{{"cmd", "get"}, {"path", "//Row0/NameGroup/Name"}},
                [&](const Json& a) { return a.value("text", "") == name; }, 4))
                << person.Log();
            EXPECT_TRUE(
                person.Send(Json{{"cmd", "screenshot"}, {"path", shots + "/result.png"}}).value("ok", false));
            std::printf("match %d %s (%s), screenshots in %s\n", match + 1, personScore.c_str(), team.c_str(),
                        shots.c_str());

            // Home: the person skips the advert and presses the button, the bot goes by itself and queues
            // again.
            ASSERT_TRUE(person.LeaveResultScreen()) << person.Log();
            // Back in the menu, the user record holds the server's figures with this match in them.
            const char* letter = personScreen == "WinScreen" ? "w" : personScreen == "LoseScreen" ? "l" : "d";
            EXPECT_TRUE(person.WaitFor(
                Json{{"cmd", "state"}},
                [&](const Json& st) {
                    const Json& u = st.contains("user") ? st["user"] : Json();
                    return u.is_object() && u.value("g", -1) == mine.games && u.value("w", -1) == mine.wins &&
                           u.value("l", -1) == mine.losses && u.value("lm", "").rfind(letter, 0) == 0;
                },
                5))
                << person.Send(Json{{"cmd", "state"}}).dump();
            ASSERT_TRUE(bot.WaitForScene("Menu", 15)) << bot.Log();
        }
        ASSERT_TRUE(goal) << "no goal in three matches";

        // The league table shows both players' points and wins as the server recorded them.
        ASSERT_TRUE(person.ClickWhenReady("//PlayBtn"));
        ASSERT_TRUE(person.WaitFor(
            Json{{"cmd", "scene"}}, [&](const Json&) { return !LeagueRow(person, "TestBot").second.empty(); },
            5))
            << person.Send(Json{{"cmd", "tree"}, {"path", "//Play"}}).dump();
        using Row = std::pair<std::string, std::string>;  // points, wins
        EXPECT_EQ(LeagueRow(person, name), (Row{std::to_string(mine.points), std::to_string(mine.wins)}));
        EXPECT_EQ(LeagueRow(person, "TestBot"),
                  (Row{std::to_string(bots.points), std::to_string(bots.wins)}));
    }
    // The next start signs in by itself with the recorded user: its profile counts the matches.
    ClientProcess again(server.Url(), personDir);
    ASSERT_TRUE(again.WaitForScene("Menu", 20));
    ASSERT_TRUE(again.WaitFor(Json{{"cmd", "state"}}, ClientProcess::SignedIn, 10));
    ASSERT_TRUE(again.ClickWhenReady("//SettingsBtn"));
    ASSERT_TRUE(again.ClickWhenReady("//ProfileBtn"));
    EXPECT_EQ(again.Text("//gameText"), std::to_string(mine.games));
    EXPECT_EQ(again.Text("//winText"), std::to_string(mine.wins));
    EXPECT_EQ(again.Text("//loseText"), std::to_string(mine.losses));
}
