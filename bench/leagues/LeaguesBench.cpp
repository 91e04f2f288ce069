// The leagues screen's costs on the main thread, headless, on the real assets and the real menu scene:
// - one frame with the leagues screen showing a full 100-row table (the logic: layout, scroll, tweens);
// - the same frame drawn into a 1280x720 software renderer;
// - filling the 100-row table from a "userLeagues" answer (the handler, from the parsed event on);
// - the reward picture: decoding its 16 kB PNG, and polling a download in flight once a frame.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "app/SceneSetup.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/RuntimeSprite.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/backend/Renderer.h"
#include "leagues/Leagues.h"
#include "menu/Menu.h"
#include "net/HttpDownload.h"
#include "support/ClientState.h"
#include "support/FakeSocket.h"
#include "support/HeadlessApp.h"
#include "support/LocalHttpServer.h"

namespace {

net::Json FullTable() {
    net::Json rows = net::Json::array();
    const char* flags[] = {"TR", "US", "DE", "FR", "BR", "GB", "IT", "NL", "ES", "XX"};
    for (int i = 0; i < 100; ++i)
        rows.push_back(net::Json{
            {"u", "oyuncu" + std::to_string(i)}, {"ls", 300 - i}, {"w", 200 - i}, {"c", flags[i % 10]}});
    return rows;
}

// The menu scene signed in as "ali" with the leagues screen open on its my-league panel, 100 rows filled.
struct LeaguesScreen {
    explicit LeaguesScreen(int rows = 100) {
        std::string error;
        app = testsupport::MakeHeadlessApp(error);
        if (!app) {
            spdlog::error("bench: assets: {}", error);
            return;
        }
        spdlog::set_level(spdlog::level::err);
        app::RegisterGameComponents();
        testsupport::UseFakeSockets([this](testsupport::FakeSocket* s) { socket = s; });
        if (!app::RegisterScenes(*app, error)) spdlog::error("bench: scenes: {}", error);
        app->scenes().LoadScene("Menu");
        app->Frame(0.02f);
        app->Frame(0.02f);
        socket->Inject("signin", net::Json::parse(R"({"data":{"id":12,"u":"oyuncu7","pw":"t","c":"TR",
            "dai":false,"co":1500,"ti":3,"d":"0","bd":"0,","lm":"","le":6,"t":-1,"tl":-1,"tw":""}})"));
        app->Frame(0.02f);
        engine::GameObject* screen = Menu::Instance->OpenScreen(Menu::kLeagues);
        screen->SetName("Leagues-Play");
        app->Frame(0.02f);
        table = FullTable();
        table.erase(table.begin() + rows, table.end());
        socket->Inject("userLeagues", net::Json{{"data", table}});
        app->Frame(0.02f);
    }
    ~LeaguesScreen() {
        app.reset();
        SocketManager::SetSocketFactory(nullptr);
        testsupport::ResetClientState();
    }
    bool ready() const { return app && Leagues::Instance; }

    std::unique_ptr<engine::App> app;
    testsupport::FakeSocket* socket = nullptr;
    net::Json table;
};

void FrameWithAFullTable(benchmark::State& state) {
    LeaguesScreen s;
    if (!s.ready()) return state.SkipWithError("no leagues screen");
    for (auto _ : state) s.app->Frame(1.0f / 60.0f);
}

// Argument: the rows of the table (0 for the screen without its rows).
void FrameWithAFullTableDrawn(benchmark::State& state) {
    LeaguesScreen s(static_cast<int>(state.range(0)));
    if (!s.ready()) return state.SkipWithError("no leagues screen");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        engine::Renderer renderer(sdl);
        for (auto _ : state) {
            s.app->Frame(1.0f / 60.0f);
            renderer.Draw(s.app->scenes(), s.app->resources());
            SDL_RenderFlush(sdl);
        }
        state.counters["cachedTexts"] = static_cast<double>(renderer.cachedTextCount());
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void FillAFullTable(benchmark::State& state) {
    LeaguesScreen s;
    if (!s.ready()) return state.SkipWithError("no leagues screen");
    for (auto _ : state) Leagues::Instance->SetMyLeaderboard(s.table);
}

std::string RewardPicture() {
    std::ifstream in(DISCSOCCER_SOURCE_DIR "/server/assets/rewards/user.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void DecodeTheRewardPicture(benchmark::State& state) {
    const std::string png = RewardPicture();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(engine::DecodePngSprite(png, "download/user.png", error));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
}

void PollADownloadInFlight(benchmark::State& state) {
    testsupport::LocalHttpServer server;
    server.Set("/slow", {200, "image/png", "", testsupport::LocalHttpServer::Route::Kind::Hang});
    net::HttpDownload download(server.Url() + "/slow");
    for (auto _ : state) benchmark::DoNotOptimize(download.TakeResult());
}

void DownloadTheRewardPicture(benchmark::State& state) {
    testsupport::LocalHttpServer server;
    server.Set("/img/rewards/user.png", {200, "image/png", RewardPicture()});
    for (auto _ : state) {
        net::HttpDownload download(server.Url() + "/img/rewards/user.png");
        while (!download.TakeResult()) {
        }
    }
}

}  // namespace

BENCHMARK(FrameWithAFullTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithAFullTableDrawn)->Arg(100)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillAFullTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeTheRewardPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(PollADownloadInFlight);
BENCHMARK(DownloadTheRewardPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
