// The floor of the network benchmark: sequential round trips of WebSocket messages to the echo server's
// /raw endpoint, which answers outside Socket.IO. One thread and blocking calls on Beast, the WebSocket
// library under our client, so what is left above this is the cost of Socket.IO on both sides and of
// our client's threads.
//   net_raw_echo_client URL COUNT PAYLOAD_FILE
// Each message is the text our client sends for the same payload, 42["state",PAYLOAD]. Prints one JSON
// line like net_bench_client's echo mode.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ws://HOST:PORT COUNT PAYLOAD_FILE\n", argv[0]);
        return 2;
    }
    std::smatch url;
    std::string urlText = argv[1];
    if (!std::regex_match(urlText, url, std::regex(R"(ws://([^:/]+):(\d+)/?)"))) {
        std::fprintf(stderr, "not a ws://HOST:PORT address: %s\n", argv[1]);
        return 2;
    }
    long count = std::stol(argv[2]);
    std::ifstream file(argv[3]);
    std::stringstream payload;
    payload << file.rdbuf();
    std::string message = "42[\"state\"," + payload.str();
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    message += ']';

    try {
        asio::io_context io;
        tcp::resolver resolver(io);
        beast::websocket::stream<tcp::socket> ws(io);
        asio::connect(ws.next_layer(), resolver.resolve(url[1].str(), url[2].str()));
        ws.next_layer().set_option(tcp::no_delay(true));
        ws.handshake(url[1].str() + ":" + url[2].str(), "/raw");
        ws.text(true);
        beast::flat_buffer buffer;
        std::vector<double> micros;
        micros.reserve(static_cast<std::size_t>(count));
        for (long i = 0; i < count; ++i) {
            auto sent = Clock::now();
            ws.write(asio::buffer(message));
            ws.read(buffer);
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
            if (buffer.size() != message.size()) {
                std::fprintf(stderr, "echo %ld came back with %zu bytes instead of %zu\n", i, buffer.size(),
                             message.size());
                return 1;
            }
            buffer.consume(buffer.size());
        }
        ws.close(beast::websocket::close_code::normal);
        std::sort(micros.begin(), micros.end());
        auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
        std::printf("{\"client\":\"raw\",\"mode\":\"echo\",\"count\":%ld,\"p50us\":%.1f,\"p99us\":%.1f}\n",
                    count, at(0.5), at(0.99));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "raw echo against %s failed: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
