// Our client's side of the network benchmark (driven by bench/net-vs-js, mirrored by js-client.js):
//   net_bench_client URL oneway COUNT PAYLOAD_FILE   COUNT events as fast as possible, then "flush"; timed
//                                                   until the echo server's "flushed" answer
//   net_bench_client URL echo COUNT PAYLOAD_FILE     COUNT sequential round trips of "state"
// Prints one JSON line with the figures. Between polls the program waits on the connection (Wait), like
// a game loop whose frame wait ends when the server speaks.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "net/SocketIoClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// User plus system time of the whole process, so work on the client's other threads counts too.
// Seconds and microseconds are summed apart: 2 s + 1 s and 300000 + 250000 us give 3.55.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The peak so far, not the present use, so it never falls during a run. Linux reports it in KiB:
// 51200 becomes 50.0.
double MaxRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Polls once before the first test, so events already waiting count at once. The deadline is
// looked at only while done() is false, so an answer taken in by the last poll still succeeds even
// if the limit has passed. Each wait is asked to last 50 ms at most, which lets the deadline be
// checked on a silent connection.
template <class Done>
bool PollUntil(net::SocketIoClient& client, Done done, std::chrono::seconds limit) {
    auto deadline = Clock::now() + limit;
    client.Poll();
    while (!done()) {
        if (Clock::now() > deadline) return false;
        client.Wait(std::chrono::milliseconds(50));
        client.Poll();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s URL oneway|echo COUNT PAYLOAD_FILE\n", argv[0]);
        return 2;
    }
    // The default spdlog logger writes to stdout, where the JSON line goes, so lesser messages are
    // held back.
    spdlog::set_level(spdlog::level::warn);
    std::string url = argv[1];
    std::string mode = argv[2];
    long count = std::stol(argv[3]);
    std::ifstream file(argv[4]);
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value. A file that cannot be opened
    // gives empty text and ends the same way.
    net::Json payload = net::Json::parse(text.str(), nullptr, false);
    if (payload.is_discarded()) {
        std::fprintf(stderr, "cannot read the payload file %s\n", argv[4]);
        return 2;
    }

    net::SocketIoOptions options;
    options.url = url;
    net::SocketIoClient client(options);
    // Connecting is finished before any clock starts, so the handshake is not in the figures.
    if (!PollUntil(
            client, [&] { return client.IsConnected(); }, std::chrono::seconds(10))) {
        std::fprintf(stderr, "no connection to %s\n", url.c_str());
        return 1;
    }

    if (mode == "oneway") {
        // -1 means no answer yet, since 0 is a possible count. An answer without "count" leaves it
        // at -1 and the wait goes on.
        long flushed = -1;
        client.On("flushed", [&](const net::Json& answer) { flushed = answer.value("count", -1L); });
        double cpuBefore = CpuSeconds();
        auto start = Clock::now();
        for (long i = 0; i < count; ++i) client.Emit("oneway", payload);
        // Sent after the last event; the clock stops at its answer, so the time covers more than
        // handing the events to Emit.
        client.Emit("flush");
        if (!PollUntil(
                client, [&] { return flushed >= 0; }, std::chrono::seconds(120))) {
            std::fprintf(stderr, "no flush answer\n");
            return 1;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        double cpu = CpuSeconds() - cpuBefore;
        // For example, 10000 events in 0.5 s with 0.04 s of CPU time print 20000 events per second
        // and 4.00 us per event.
        std::printf(
            "{\"client\":\"cpp\",\"mode\":\"oneway\",\"events\":%ld,\"received\":%ld,\"seconds\":%.4f,"
            "\"eventsPerSec\":%.0f,\"cpuUsPerEvent\":%.2f,\"maxRssMb\":%.1f}\n",
            count, flushed, seconds, count / seconds, cpu / count * 1e6, MaxRssMb());
        // A server count that differs from the number sent fails the run, though its figures are
        // still printed.
        return flushed == count ? 0 : 1;
    }

    if (mode == "echo") {
        std::vector<double> micros;
        micros.reserve(static_cast<std::size_t>(count));
        bool back = false;
        client.On("state", [&](const net::Json&) { back = true; });
        for (long i = 0; i < count; ++i) {
            // Cleared before sending; otherwise the previous round's answer would end this wait at
            // once.
            back = false;
            auto sent = Clock::now();
            client.Emit("state", payload);
            if (!PollUntil(
                    client, [&] { return back; }, std::chrono::seconds(10))) {
                std::fprintf(stderr, "echo %ld never came back\n", i);
                return 1;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        }
        std::sort(micros.begin(), micros.end());
        // Takes the sample at the rounded-down rank of the sorted times: with 1000 samples, 0.5
        // reads index 499 and 0.99 index 989.
        auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
        std::printf(
            "{\"client\":\"cpp\",\"mode\":\"echo\",\"count\":%ld,\"p50us\":%.1f,\"p99us\":%.1f,\"maxRssMb\":%"
            ".1f}\n",
            count, at(0.5), at(0.99), MaxRssMb());
        return 0;
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
