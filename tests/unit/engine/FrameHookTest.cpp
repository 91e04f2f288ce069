// Frame hooks may add and remove hooks while they run (the connection's poll hook runs every server
// handler, and a handler may create objects whose Start adds a hook).
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

TEST_F(EngineTest, AHookAddedDuringAFrameFirstRunsInTheNextFrame) {
    std::vector<std::string> log;
    int added = 0;
    app->AddFrameHook([&] {
        log.push_back("adder");
        if (added == 0) added = app->AddFrameHook([&] { log.push_back("added"); });
    });
    app->Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
    app->Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "adder", "added"}));
}

TEST_F(EngineTest, AHookRemovedDuringAFrameNeverRunsAgainAndTheOthersStillRun) {
    // "self" adds a hook and removes itself; "killer" removes "victim", which has not run yet in that
    // frame, and the hook "self" added. "bystander" runs every frame whatever the others do.
    std::vector<std::string> log;
    int self = 0, victim = 0, added = 0;
    self = app->AddFrameHook([&] {
        log.push_back("self");
        added = app->AddFrameHook([&] { log.push_back("added"); });
        app->RemoveFrameHook(self);
    });
    app->AddFrameHook([&] { log.push_back("bystander"); });
    app->AddFrameHook([&] {
        log.push_back("killer");
        app->RemoveFrameHook(victim);
        app->RemoveFrameHook(added);
    });
    victim = app->AddFrameHook([&] { log.push_back("victim"); });

    app->Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "bystander", "killer"}));
    log.clear();
    app->Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"bystander", "killer"}));
}
