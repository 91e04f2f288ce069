// Per-event CPU cost of the wire format on each side of the client: writing an emit frame (main thread),
// checking an inbound frame (I/O thread) and building its payload (main thread), for the 160-byte state
// report of a match.

#include <benchmark/benchmark.h>

#include "net/EventWriter.h"
#include "net/Packet.h"

namespace {

const char* kStateReport =
    R"({"player":{"s":"Xk3vQ9mZp2Lr","vx":"-1.234","vy":"0.543","px":"3.141","py":"-2.71","t":97},)"
    R"("ball":{"s":"ball","vx":"0.12","vy":"-0.76","px":"1.23","py":"-4.3"}})";

void WriteStateReport(benchmark::State& state) {
    net::Json payload = net::Json::parse(kStateReport);
    net::EventWriter writer;
    std::string frame;
    for (auto _ : state) {
        writer.Write(frame, "gameData", &payload);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(WriteStateReport);

void CheckInboundFrame(benchmark::State& state) {
    std::string frame = std::string(R"(42["OnGameData",)") + kStateReport + "]";
    net::Packet packet;
    for (auto _ : state) {
        net::ParsePacket(frame, packet);
        benchmark::DoNotOptimize(packet.kind);
    }
}
BENCHMARK(CheckInboundFrame);

void BuildPayload(benchmark::State& state) {
    std::string array = std::string(R"(["OnGameData",)") + kStateReport + "]";
    for (auto _ : state) {
        net::Json parsed = net::Json::parse(array, nullptr, false);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BuildPayload);

}  // namespace

BENCHMARK_MAIN();
