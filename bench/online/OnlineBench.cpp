// The online match's per-frame costs, headless:
// - one frame of a six-disc match in play: the relay's "OnGameData" of six discs and a ball applied
//   every other frame (the server relays at 30 Hz, frames run at 50 Hz), the physics step with the ball
//   correction and the remote discs following their reports, the state report refreshed and sent;
// - building the state report (refresh in place and the wire text) on its own;
// - parsing a seven-record "OnGameData" from its wire text and reading every record.
#include <cmath>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Joystick.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "match/Game.h"
#include "match/MatchComponents.h"
#include "match/MatchMessages.h"
#include "match/StateReport.h"
#include "net/EventWriter.h"
#include "net/Json.h"
#include "support/FakeSocket.h"
#include "support/HeadlessApp.h"

namespace {

const char* kSids[] = {"me", "r2", "r3", "b1", "b2", "b3"};

net::Json SixDiscRoom() {
    net::Json room = net::Json::object();
    room["n"] = "room1";
    room["o"] = "me";
    room["s"] = "passive";
    room["red"] = net::Json::array();
    room["blue"] = net::Json::array();
    for (int i = 0; i < 6; ++i)
        room[i < 3 ? "red" : "blue"].push_back(
            net::Json{{"id", kSids[i]}, {"u", kSids[i]}, {"d", std::to_string(i)}, {"lm", ""}, {"tn", ""}});
    return room;
}

// The seven records the relay sends for six discs and the ball, with moving values.
std::string SevenRecords(int frame) {
    net::Json data = net::Json::array();
    for (int i = 0; i < 6; ++i) {
        float a = frame * 0.05f + i;
        data.push_back(net::Json{{"s", kSids[i]},
                                 {"vx", net::FormatFloat(std::cos(a) * 3.0f)},
                                 {"vy", net::FormatFloat(std::sin(a) * 3.0f)},
                                 {"px", net::FormatFloat((i < 3 ? -4.0f : 4.0f) + std::cos(a))},
                                 {"py", net::FormatFloat(std::sin(a) * 2.0f)}});
    }
    data[0]["t"] = 150;
    data.push_back(
        net::Json{{"s", "ball"}, {"vx", "1.25"}, {"vy", "-0.5"}, {"px", "2.125"}, {"py", "-0.75"}});
    return net::Json{{"data", data}}.dump();
}

struct Match {
    std::unique_ptr<engine::App> app;
    testsupport::FakeSocket* socket = nullptr;
};

Match MakeMatch() {
    Match m;
    std::string error;
    m.app = testsupport::MakeHeadlessApp(error);
    if (!m.app) {
        spdlog::error("bench: assets: {}", error);
        return m;
    }
    RegisterConnectionComponents();
    RegisterMatchComponents();
    engine::PhysicsWorld::Install(*m.app);
    StoredPrefs::Close();
    SocketManager::SetSocketFactory([&m] {
        auto s = std::make_unique<testsupport::FakeSocket>();
        s->SetId("me");
        s->SetConnected(true);
        m.socket = s.get();
        return s;
    });
    auto& scenes = m.app->scenes();
    scenes.Register("Menu", [](engine::Scene& s) {
        std::string e;
        s.AdoptRoot(engine::templates::Build(*engine::App::Get().resources().GetTemplate("UserManager"), e));
        Constants::Init();
    });
    if (!testsupport::RegisterSceneFromAssets(*m.app, "Online", error)) spdlog::error("bench: {}", error);
    scenes.LoadScene("Menu");
    m.app->Frame(0.02f);
    m.app->Frame(0.02f);
    UserManager::room = std::make_shared<net::Json>(SixDiscRoom());
    UserManager::team = "red";
    scenes.LoadScene("Online");
    m.app->Frame(0.02f);
    m.app->Frame(0.02f);
    if (m.socket) m.socket->Inject("allPlayerReady");
    for (int i = 0; i < 160; ++i) m.app->Frame(0.02f);  // the 3 s countdown
    return m;
}

void BM_OnlineMatchFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    Match m = MakeMatch();
    if (!m.app || !Game::Instance || Game::Instance->status != Game::Status::PLAYING) {
        state.SkipWithError("the online match did not start");
        return;
    }
    Game::Instance->timer = 1e6f;  // no end of the match while measuring
    engine::Joystick* stick = engine::Joystick::Find();
    // A few relay texts prepared up front, as the socket would hand them over already parsed.
    std::vector<net::Json> relays;
    for (int i = 0; i < 16; ++i) relays.push_back(net::Json::parse(SevenRecords(i)));
    int frame = 0;
    for (auto _ : state) {
        float a = static_cast<float>(frame) * 0.03f;
        if (stick) stick->SetOverride({std::cos(a), std::sin(a)});
        if (frame % 2 == 0) m.socket->Inject("OnGameData", relays[(frame / 2) % relays.size()]);
        m.app->Frame(0.02f);
        if (++frame % 256 == 0) m.socket->ClearEmits();
    }
    auto* world = dynamic_cast<engine::PhysicsWorld*>(m.app->physics());
    state.counters["bodies"] = world ? static_cast<double>(world->bodyCount()) : 0.0;
    state.counters["discs"] = static_cast<double>(Game::Instance->players.size());
    m.app.reset();
    SocketManager::SetSocketFactory(nullptr);
    UserManager::Clear();
}
BENCHMARK(BM_OnlineMatchFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildStateReport(benchmark::State& state) {
    StateReport report;
    report.Init("Zx8vq0Yb3kLm9PqRAAAB");
    net::EventWriter writer;
    std::string wire;
    float t = 179.6f;
    int i = 0;
    for (auto _ : state) {
        float a = static_cast<float>(i++) * 0.01f;
        report.SetPlayer({std::cos(a) * 4.0f, std::sin(a) * 4.0f},
                         {-2.2f + std::sin(a), -0.718f + std::cos(a)});
        report.SetTime(t);
        report.SetBall({std::sin(a) * 7.5f, -1.25f}, {std::cos(a) * 3.0f, 0.5f});
        writer.Write(wire, "gameData", &report.jsonAll());
        benchmark::DoNotOptimize(wire.data());
        t -= 0.02f;
        if (t < 0) t = 179.6f;
    }
    state.counters["bytes"] = static_cast<double>(wire.size());
}
BENCHMARK(BM_BuildStateReport);

void BM_ParseSevenRecordGameData(benchmark::State& state) {
    std::string text = SevenRecords(3);
    MotionRecord record;
    std::string why;
    size_t good = 0;
    for (auto _ : state) {
        net::Json payload = net::Json::parse(text, nullptr, false);
        for (const auto& r : payload["data"])
            if (ReadMotionRecord(r, record, why)) ++good;
        benchmark::DoNotOptimize(record);
    }
    state.counters["records"] = benchmark::Counter(static_cast<double>(good), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSevenRecordGameData);

}  // namespace

BENCHMARK_MAIN();
