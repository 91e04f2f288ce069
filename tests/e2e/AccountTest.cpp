#include <gtest/gtest.h>

#include <filesystem>

#include "ClientProcess.h"
#include "support/TestServer.h"

namespace fs = std::filesystem;
using e2e::ClientProcess;
using Json = ClientProcess::Json;

// A new player signs up and in through the settings pop-up, sees the balances on the main screen,
// is signed in again automatically by the next start, and signs out.
TEST(AccountJourney, SignUpSignInSeeBalancesRestartAndSignOut) {
    std::string data = e2e::TempDir("account");
    std::string name = "ayse" + std::to_string(getpid() % 100000);
    {
        ClientProcess client(testsupport::FixtureServerUrl(), data);
        ASSERT_TRUE(client.WaitForScene("Menu", 10)) << client.Log();
        EXPECT_EQ(client.Text("//coinText"), "0");
        ASSERT_TRUE(client.ClickWhenReady("//SettingsBtn"));
        ASSERT_TRUE(client.ClickWhenReady("//ProfileBtn"));
        ASSERT_TRUE(client.ClickWhenReady("//ProfileSignupBtn"));
        ASSERT_TRUE(client.Type("//signupNameSurname", "Ayşe Yılmaz"));
        ASSERT_TRUE(client.Type("//signupUsername", name));
        ASSERT_TRUE(client.Type("//signupEmail", name + "@example.org"));
        ASSERT_TRUE(client.Type("//signupPassword", "gizli-şifre"));
        ASSERT_TRUE(client.ClickWhenReady("//ProfileSignupOkeyBtn"));
        // The server confirms and the client asks to sign in; close the notice and sign in.
        ASSERT_TRUE(client.WaitFor(
            Json{{"cmd", "get"}, {"path", "//NotificationText"}},
            [](const Json& a) { return a.value("text", "") == "KAYIT OLUŞTURULDU. LÜTFEN GİRİŞ YAPIN"; }, 5))
            << client.Log();
        ASSERT_TRUE(client.ClickWhenReady("//NotificationClose"));
        ASSERT_TRUE(client.ClickWhenReady("//ProfileSigninBtn"));
        ASSERT_TRUE(client.Type("//signinUsernameEmail", name + "@example.org"));
        ASSERT_TRUE(client.Type("//signinPassword", "gizli-şifre"));
        ASSERT_TRUE(client.ClickWhenReady("//ProfileSigninOkeyBtn"));
        ASSERT_TRUE(client.WaitFor(Json{{"cmd", "state"}}, ClientProcess::SignedIn, 5)) << client.Log();
        EXPECT_EQ(client.Send(Json{{"cmd", "state"}})["user"]["u"], name);
        // A new account's daily reward waits: the settings pop-up closes for the daily screen; taking the
        // reward brings the main screen back.
        ASSERT_TRUE(client.WaitFor(
            Json{{"cmd", "get"}, {"path", "//Daily"}}, [](const Json& a) { return a.value("ok", false); }, 5))
            << client.Log();
        EXPECT_FALSE(client.Shown("//Settings"));
        ASSERT_TRUE(client.ClickWhenReady("//TakeBtn"));
        ASSERT_TRUE(client.WaitFor(
            Json{{"cmd", "get"}, {"path", "//coinText"}},
            [](const Json& a) { return a.value("text", "0") != "0"; }, 5));
        EXPECT_NE(client.Text("//ticketText"), "0");
    }
    // Neither the password nor the stored credential is in the prefs file.
    std::string prefs = e2e::ReadFile(data + "/prefs.json");
    EXPECT_EQ(prefs.find("gizli"), std::string::npos);
    EXPECT_EQ(prefs.find("\"password\""), std::string::npos);
    EXPECT_NE(prefs.find("\"autoLogin\""), std::string::npos);
    {
        ClientProcess client(testsupport::FixtureServerUrl(), data);
        ASSERT_TRUE(client.WaitForScene("Menu", 10));
        ASSERT_TRUE(client.WaitFor(Json{{"cmd", "state"}}, ClientProcess::SignedIn, 5))
            << "no automatic sign-in\n"
            << client.Log();
        ASSERT_TRUE(client.ClickWhenReady("//SettingsBtn"));
        ASSERT_TRUE(client.ClickWhenReady("//ProfileBtn"));
        ASSERT_TRUE(client.ClickWhenReady("//ProfileSignoutBtn"));
        ASSERT_TRUE(client.WaitFor(
            Json{{"cmd", "state"}}, [](const Json& s) { return !ClientProcess::SignedIn(s); }, 5));
        ASSERT_TRUE(client.ClickWhenReady("//CloseBtn"));
        EXPECT_EQ(client.Text("//coinText"), "0");
        EXPECT_EQ(client.Text("//ticketText"), "0");
    }
    EXPECT_EQ(e2e::ReadFile(data + "/prefs.json").find("\"autoLogin\""), std::string::npos);
}
