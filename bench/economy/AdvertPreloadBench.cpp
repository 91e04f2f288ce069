// The cost of preloading a house advert: decoding a creative (1280 x 720 PNG) into the pixels the
// renderer takes, and, with DISCSOCCER_ADS_URL set to a running game server (http://127.0.0.1:3000),
// its download and decode through the HTTP client as the advertising service does it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/RuntimeSprite.h"
#include "net/HttpClient.h"

namespace {

std::string Creative() {
    std::ifstream in(DISCSOCCER_SOURCE_DIR "/server/assets/ads/video.png", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_DecodeCreative(benchmark::State& state) {
    std::string bytes = Creative();
    for (auto _ : state) {
        engine::SpritePixels pixels;
        std::string error;
        if (!engine::DecodePng(bytes, 2048, pixels, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(pixels.rgba.data());
    }
    state.counters["png_KiB"] = double(bytes.size()) / 1024.0;
    state.counters["pixels_MiB"] = 1280.0 * 720.0 * 4.0 / (1024.0 * 1024.0);
}
BENCHMARK(BM_DecodeCreative)->Unit(benchmark::kMillisecond);

void BM_DownloadAndDecodeCreative(benchmark::State& state) {
    const char* base = std::getenv("DISCSOCCER_ADS_URL");
    if (!base) {
        state.SkipWithError("DISCSOCCER_ADS_URL is not set");
        return;
    }
    net::HttpClient client;
    for (auto _ : state) {
        bool done = false;
        auto pixels = std::make_shared<engine::SpritePixels>();
        net::HttpRequest r;
        r.url = std::string(base) + "/ads/creatives/video.png";
        r.maxBytes = 4u << 20;
        r.onWorker = [pixels](net::HttpResponse& response) {
            engine::DecodePng(response.body, 2048, *pixels, response.error);
        };
        r.onDone = [&](net::HttpResponse& response) {
            if (!response.ok()) state.SkipWithError(response.error.c_str());
            done = true;
        };
        client.Start(std::move(r));
        while (!done) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}
BENCHMARK(BM_DownloadAndDecodeCreative)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
