// The cost of preloading a house advert: decoding a creative (1280 x 720 PNG) into the pixels the
// renderer takes, and, with DISCSOCCER_ADS_URL set to a running game server (http://127.0.0.1:3000),
// its download and decode through an HTTP transfer as the advertising service does it (decoded on the
// transfer's thread; the CPU column is the main thread's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/RuntimeSprite.h"
#include "net/HttpTransfer.h"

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
    for (auto _ : state) {
        auto pixels = std::make_shared<engine::SpritePixels>();
        net::HttpRequest request;
        request.url = std::string(base) + "/ads/creatives/video.png";
        request.onWorker = [pixels](net::HttpResult& r) {
            if (!engine::DecodePng(r.body, 2048, *pixels, r.error)) r.ok = false;
        };
        net::HttpTransfer transfer(std::move(request));
        std::optional<net::HttpResult> result;
        while (!(result = transfer.TakeResult())) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!result->ok) state.SkipWithError(result->error.c_str());
    }
}
BENCHMARK(BM_DownloadAndDecodeCreative)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
