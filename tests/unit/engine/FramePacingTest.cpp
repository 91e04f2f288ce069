// Frames that follow the real clock are capped: the loop sleeps to the cap, never bursts after a stall,
// and gives the game the real time between frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/App.h"
#include "engine/Backend.h"

namespace {

// A backend whose real clock only moves when the loop sleeps or the test says so.
class ManualClockBackend final : public engine::Backend {
  public:
    explicit ManualClockBackend(double* now, double* slept) : now_(now), slept_(slept) {}
    int width() const override { return 1280; }
    int height() const override { return 720; }
    bool PumpEvents(engine::Input&) override { return true; }
    void Render() override {}
    bool Screenshot(const std::string&, std::string&) override { return false; }
    double RealTime() const override { return *now_; }
    void Sleep(double seconds) override {
        *now_ += seconds;
        *slept_ += seconds;
    }
    int PlayClip(const engine::AudioClip&, bool, float) override { return -1; }
    void StopChannel(int) override {}
    void SetChannelVolume(int, float) override {}
    void SetTextInput(bool) override {}
    void KeepScreenOn() override {}

  private:
    double* now_;
    double* slept_;
};

struct PacedApp {
    explicit PacedApp(int maxFps) {
        engine::AppOptions o;
        o.headless = true;
        o.maxFps = maxFps;
        app = std::make_unique<engine::App>(o, std::make_unique<ManualClockBackend>(&now, &slept));
    }
    double now = 10.0, slept = 0.0;
    std::unique_ptr<engine::App> app;
};

TEST(FramePacing, RealTimeFramesKeepToTheCapWhateverEachFrameCosts) {
    struct Case {
        int fps;
        double workPerFrame;  // seconds the frame itself takes
    };
    for (Case c : {Case{60, 0.0}, Case{60, 0.004}, Case{30, 0.010}, Case{144, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.workPerFrame << " s of work");
        PacedApp paced(c.fps);
        double start = paced.now;
        for (int i = 0; i <= c.fps; ++i) {
            paced.app->Frame();
            paced.now += c.workPerFrame;
        }
        // fps + 1 frames span one second: the first starts at once, each later one a slot after.
        EXPECT_NEAR(paced.now - c.workPerFrame - start, 1.0, 1e-6);
        EXPECT_NEAR(paced.app->deltaTime(), 1.0 / c.fps, 1e-4);
    }
}

TEST(FramePacing, AFrameThatRunsLateIsNotFollowedByABurst) {
    PacedApp paced(60);
    paced.app->Frame();
    paced.app->Frame();
    paced.now += 0.5;  // a stall (a scene load, a busy machine)
    paced.app->Frame();
    EXPECT_NEAR(paced.app->deltaTime(), 0.1f, 1e-6) << "one long frame is clamped, as before";
    double slept = paced.slept;
    paced.app->Frame();
    EXPECT_NEAR(paced.slept - slept, 1.0 / 60, 1e-6) << "the next frame waits a whole slot";
}

TEST(FramePacing, NoCapMeansNoSleep) {
    PacedApp paced(0);
    for (int i = 0; i < 100; ++i) paced.app->Frame();
    EXPECT_EQ(paced.slept, 0.0);
}

}  // namespace
