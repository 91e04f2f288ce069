// Sign-up, sign-in, the automatic sign-in of the next start and the re-sign-in after a server restart,
// with the real connection object, the real Socket.IO client and the real game server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/SceneSetup.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "net/Json.h"
#include "support/ClientState.h"
#include "support/HeadlessApp.h"
#include "support/NoticeLog.h"
#include "support/TestServer.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AccountFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dataDir = std::filesystem::temp_directory_path() /
                  ("discsoccer-conn-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        testsupport::TestServerOptions options;
        // A database file, so that accounts outlive a restart of the server.
        options.env = {{"DB_PATH", (dataDir / "server.sqlite").string()}};
        server = std::make_unique<testsupport::TestServer>(options);
        ASSERT_TRUE(server->Start()) << server->Error();
        SocketManager::SetServerUrl(server->Url());
        StartClient();
    }

    void TearDown() override {
        StopClient();
        server.reset();
        std::filesystem::remove_all(dataDir);
    }

    // One start of the client program: an engine, the stored preferences of the data folder, the menu.
    void StartClient() {
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        ASSERT_TRUE(app) << error;
        app::RegisterGameComponents();
        notices = &testsupport::NoticeLog::Attach(*app);
        StoredPrefs::Open(dataDir);
        testsupport::RegisterMenuWithConnection(*app);
        app->scenes().Register("Offline", [](engine::Scene& s) { s.CreateRoot("Canvas"); });
        app->scenes().LoadScene("Menu");
        app->Frame(0.02f);
    }

    void StopClient() {
        app.reset();  // the connection says goodbye to the server
        testsupport::ResetClientState();
    }

    // Runs frames (with the network in real time) until `done` or `seconds` have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds = 15.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app->Frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    net::Socket& socket() { return *SocketManager::Instance->socketIO; }
    // What the connection told the screens, so a failing step says why.
    std::string Notifications() const {
        std::string all;
        for (auto& n : notices->lines) all += n + "; ";
        return all;
    }

    void SignUpAndSignIn() {
        ASSERT_TRUE(RunUntil([&] { return SocketManager::Instance && socket().IsConnected(); }))
            << server->LogPath();
        SocketManager::Instance->Signup("Ali Veli", "ali", "ali@example.com", "secret1");
        ASSERT_TRUE(RunUntil([&] {
            return std::find(notices->lines.begin(), notices->lines.end(), "SignedUp") !=
                   notices->lines.end();
        })) << "no answer to the sign-up: "
            << Notifications();
        SocketManager::Instance->Signin("ali", "secret1");
        ASSERT_TRUE(RunUntil([&] { return UserManager::SignedIn(); })) << Notifications();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<testsupport::TestServer> server;
    std::unique_ptr<engine::App> app;
    testsupport::NoticeLog* notices = nullptr;
};

}  // namespace

TEST_F(AccountFlow, SignInKeepsTheRecordAndTheCredentialAndTheNextStartSignsInByItself) {
    SignUpAndSignIn();
    const net::Json& user = *UserManager::user;
    EXPECT_EQ(user.at("u"), "ali");
    ASSERT_TRUE(user.at("id").is_number());
    ASSERT_TRUE(user.at("pw").is_string());
    const std::string credential = user.at("pw").get<std::string>();
    EXPECT_NE(credential, "secret1") << "the server answers a remember-token, not the password";
    EXPECT_EQ(user.at("c"), "US");
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 1);
    EXPECT_EQ(StoredPrefs::GetString("username"), "ali");
    EXPECT_EQ(ReadFile(dataDir / "credential"), credential);
    std::string prefs = ReadFile(dataDir / "prefs.json");
    EXPECT_NE(prefs.find("\"ali\""), std::string::npos);
    EXPECT_EQ(prefs.find(credential), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("secret1"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("password"), std::string::npos) << prefs;
    // The lists the server pushes after a sign-in arrive in the lists Init made.
    ASSERT_TRUE(RunUntil([&] { return UserManager::acceptedFriends && UserManager::waitingFriends; }));

    StopClient();
    StartClient();
    EXPECT_FALSE(UserManager::SignedIn());
    ASSERT_TRUE(RunUntil([&] { return UserManager::SignedIn(); })) << Notifications();
    EXPECT_EQ(UserManager::user->at("u"), "ali");
    EXPECT_EQ(UserManager::user->at("pw"), credential) << "a token sign-in answers the same token";

    // Signing out forgets the account: the start after it stays signed out.
    SocketManager::Instance->Signout();
    ASSERT_TRUE(RunUntil([&] { return !UserManager::SignedIn(); }));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "credential"));
    StopClient();
    StartClient();
    RunUntil([] { return false; }, 1.5);
    EXPECT_FALSE(UserManager::SignedIn());
}

TEST_F(AccountFlow, AfterAServerRestartTheClientSignsInAgainBeforeItsKeptRequests) {
    SignUpAndSignIn();
    std::string firstId = socket().Id();
    ASSERT_FALSE(firstId.empty());

    server->Stop();
    ASSERT_TRUE(RunUntil([&] { return !socket().IsConnected(); }));
    // Kept while the connection is down; the server answers it only for a signed-in user.
    SocketManager::Instance->TrainingPlay();
    ASSERT_TRUE(server->Start()) << server->Error();
    ASSERT_TRUE(RunUntil([&] { return app->scenes().activeName() == "Offline"; }, 30.0))
        << "the kept request was not answered: " << Notifications();
    EXPECT_TRUE(socket().IsConnected());
    EXPECT_NE(socket().Id(), firstId);
    EXPECT_TRUE(UserManager::SignedIn());
    EXPECT_EQ(UserManager::user->at("u"), "ali");
}
