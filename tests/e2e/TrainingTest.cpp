#include <gtest/gtest.h>
#include <unistd.h>

#include "ClientProcess.h"
#include "PitchDriver.h"
#include "support/TestServer.h"

using e2e::ClientProcess;
using Json = ClientProcess::Json;

// A signed-in player starts training from the play screen, drives the disc into the ball with the
// joystick and scores against the goalkeeper through physics, then leaves through the back dialog. The
// client runs in lock-step, so each look at the pitch and each steer takes the same game time however
// busy the machine is.
TEST(TrainingJourney, ScoreWithTheJoystickThenLeaveThroughTheBackDialog) {
    ClientProcess client(testsupport::FixtureServerUrl(), e2e::TempDir("training"), {"--lockstep"});
    ASSERT_TRUE(client.SignUpAndIn("trainer" + std::to_string(getpid() % 100000), "antrenman"))
        << client.Log();
    ASSERT_TRUE(client.ClickWhenReady("//PlayBtn"))
        << client.Send(Json{{"cmd", "click"}, {"path", "//PlayBtn"}}).dump();
    ASSERT_TRUE(client.ClickWhenReady("//TrainingBtn")) << client.Log();
    ASSERT_TRUE(client.WaitForScene("Offline", 5)) << client.Log();
    client.Send(Json{{"cmd", "wait"}, {"seconds", 0.5}});

    // The player attacks the right goal; 60 s of game time is many tries past the goalkeeper.
    e2e::PitchDriver driver(client, "//Player", 11.8);
    auto scored = [&] { return client.Text("//redGoalText") != "0"; };
    for (int step = 0; step < 1500 && !scored(); ++step) ASSERT_TRUE(driver.Step()) << client.Log();
    driver.Release();
    ASSERT_TRUE(scored()) << "no goal in 60 s of play";
    EXPECT_EQ(client.Text("//redGoalText"), "1");
    EXPECT_EQ(client.Text("//blueGoalText"), "0");

    client.Send(Json{{"cmd", "wait"}, {"seconds", 3}});  // the goal banner passes
    ASSERT_TRUE(client.ClickWhenReady("//BackBtn"));
    ASSERT_TRUE(client.ClickWhenReady("//BackYesBtn"));
    EXPECT_TRUE(client.WaitForScene("Menu", 5)) << client.Log();
}
