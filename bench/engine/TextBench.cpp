// What one label costs a drawn frame as its text grows: a short name, a text at the label's bound (300
// code points) and a 10 MB text from a server. "Cached" draws the same text every frame (the usual
// case); "New" writes the frame's number at the front each frame, so that every frame lays the text out and
// rasterises it afresh (the worst case). The label is a notification's: 1000 x 300 canvas units, wrapped.
#include <stdlib.h>

#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/backend/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;

std::string TextOfLength(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "BİLDİRİM ŞÖYLE ";
    text.resize(bytes);
    return text;
}

void DrawLabel(benchmark::State& state, std::size_t bytes, bool changing) {
    bytes = std::max<std::size_t>(bytes, 9);
    std::string pattern = (std::filesystem::temp_directory_path() / "discsoccer-bench-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    AppOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.assetsDir = dir.string();
    auto app = std::make_unique<App>(options);
    auto& canvas = app->scenes().active().CreateRoot("Canvas");
    canvas.AddComponent<Canvas>();
    auto& o = canvas.CreateChild("NotificationText");
    o.rect.sizeDelta = {1000, 300};
    auto& label = o.AddComponent<Text>();
    label.text = TextOfLength(bytes);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        Renderer renderer(sdl);
        unsigned frame = 0;
        for (auto _ : state) {
            // A new number at the front each frame: never a text the cache has.
            if (changing) std::snprintf(label.text.data(), 9, "%08u", frame++), label.text[8] = ' ';
            renderer.Draw(app->scenes(), app->resources());
            SDL_RenderFlush(sdl);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.counters["textBytes"] = static_cast<double>(bytes);
}

void CachedLabel(benchmark::State& state) {
    DrawLabel(state, static_cast<std::size_t>(state.range(0)), false);
}
void NewLabel(benchmark::State& state) {
    DrawLabel(state, static_cast<std::size_t>(state.range(0)), true);
}

BENCHMARK(CachedLabel)->Arg(20)->Arg(600)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(NewLabel)->Arg(20)->Arg(600)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
