/*
 * Starts the built client as a separate process and checks its start-up from outside. One test
 * talks to a running client over its control interface and follows the scenes up to the menu. The
 * other runs the program to its end through a shell and judges it by exit code and stderr, first
 * with flags, then with a copy of the assets damaged in one place at a time.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ClientProcess.h"
#include "support/TestServer.h"

namespace fs = std::filesystem;
using e2e::ClientProcess;
using Json = ClientProcess::Json;

namespace {

// Runs the program with arguments and an environment variable; returns its exit code and its stderr.
int RunProgram(const std::string& args, const std::string& env, std::string& err) {
    std::string errFile = e2e::TempDir("run") + "/err";
    // The shell splits this line, so `args` may hold several flags, while `env` must be empty or
    // NAME=value.
    std::string cmd = env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + ClientProcess::ProgramPath() +
                      " " + args + " </dev/null >/dev/null 2>" + errFile;
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    err.assign(std::istreambuf_iterator<char>(in), {});
    // The status packs more than the exit code, so it is unpacked; -1 means no normal exit and
    // matches none of the expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Startup, GoesFromTheIntroThroughLoadingToTheMenu) {
    std::string data = e2e::TempDir("startup");
    ClientProcess client(testsupport::FixtureServerUrl(), data);
    ASSERT_TRUE(client.running());
    // Asked without waiting, because the intro moves on by itself; slow steps put before this
    // could miss it.
    EXPECT_EQ(client.Send(Json{{"cmd", "scene"}})["scene"], "Brenvo");
    ASSERT_TRUE(client.WaitForScene("Loading", 6)) << client.Log();
    ASSERT_TRUE(client.WaitForScene("Menu", 6)) << client.Log();
    EXPECT_EQ(client.Text("//loadingText"), "");  // the loading scene is gone
    Json shot = client.Send(Json{{"cmd", "screenshot"}, {"path", data + "/menu.png"}});
    EXPECT_TRUE(shot.value("ok", false)) << shot.dump();
    EXPECT_TRUE(fs::file_size(data + "/menu.png") > 10000);
}

TEST(Startup, HelpAndBadFlagsAndBrokenAssets) {
    std::string err;
    EXPECT_EQ(RunProgram("--help", "", err), 0);
    EXPECT_EQ(RunProgram("--window 0x5", "", err), 2);
    EXPECT_NE(err.find("--window"), std::string::npos) << err;

    // A copy of the assets with one damaged sprite manifest stops start-up with a line naming it.
    std::string assets = e2e::TempDir("assets") + "/assets";
    fs::copy(DISCSOCCER_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    // Valid JSON, but 7 stands where a sprite name belongs. The temporary stream closes the file
    // at the end of the statement, before the program reads it.
    std::ofstream(assets + "/sprites/discs/manifest.json") << "{\"sprites\": [\"disc0\", 7]}";
    EXPECT_EQ(RunProgram("--headless", "DISCSOCCER_ASSETS=" + assets, err), 1);
    EXPECT_NE(err.find("sprites/discs/manifest.json"), std::string::npos) << err;

    // With the good manifest back, the scene is the only damage left, so exit code 1 cannot come
    // from the manifest again.
    fs::copy_file(DISCSOCCER_SOURCE_DIR "/assets/sprites/discs/manifest.json",
                  assets + "/sprites/discs/manifest.json", fs::copy_options::overwrite_existing);
    std::ofstream(assets + "/scenes/Loading.json")
        << "{\"roots\": [{\"name\": \"Canvas\", \"image\": {\"sprite\": \"ui/none\"}}]}";
    EXPECT_EQ(RunProgram("--headless", "DISCSOCCER_ASSETS=" + assets, err), 1);
    EXPECT_NE(err.find("scenes/Loading.json"), std::string::npos) << err;
    EXPECT_NE(err.find("ui/none"), std::string::npos) << err;
}
