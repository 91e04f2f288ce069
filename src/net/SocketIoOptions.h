#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace net {

// Settings of a SocketIoClient; the defaults are those of the official JavaScript client.
struct SocketIoOptions {
    // ws://host[:port][/path][?query] or wss://...; the path is the Engine.IO endpoint (default /socket.io/).
    std::string url = "ws://127.0.0.1:3000";
    bool autoConnect = true;  // connect on construction; otherwise on Start()
    bool reconnection = true;
    int reconnectionAttempts = 0;  // 0: unlimited
    std::chrono::milliseconds reconnectionDelay{1000};
    std::chrono::milliseconds reconnectionDelayMax{5000};
    double randomizationFactor = 0.5;
    // One attempt, from resolving the host until the namespace connect answer.
    std::chrono::milliseconds openTimeout{20000};
    // Longest wait for the close handshake on Close() or destruction when the server does not answer.
    std::chrono::milliseconds closeTimeout{500};
    // Numbers in [0, 1) for the reconnection jitter. Default: a seeded mt19937.
    std::function<double()> random;
    // A PEM file of certificates trusted in addition to the system store (for a private CA).
    std::string extraCaFile;
};

// A change of the connection, delivered by Poll() in order with the events.
struct ConnectionEvent {
    enum class Kind {
        Connected,     // `detail` is the new socket id
        Disconnected,  // `detail` is the reason: "io server disconnect", "ping timeout", "transport close"...
        ConnectError,  // an attempt failed: "timeout", "refused: <message>", "incompatible server: ..."
    };
    Kind kind;
    const std::string& detail;
    bool willRetry;  // a reconnection is scheduled
};

}  // namespace net
