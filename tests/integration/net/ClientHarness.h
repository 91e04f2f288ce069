#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/SocketIoClient.h"

namespace nettest {

using namespace std::chrono_literals;

// Options that keep tests quick: short, fixed reconnection delays and short time-outs.
inline net::SocketIoOptions FastOptions(std::string url) {
    net::SocketIoOptions options;
    options.url = std::move(url);
    options.reconnectionDelay = 50ms;
    options.reconnectionDelayMax = 200ms;
    options.randomizationFactor = 0;
    options.openTimeout = 2s;
    options.closeTimeout = 300ms;
    return options;
}

// A real client plus a record of what Poll() delivered: connection changes as "connected s1",
// "disconnected ping timeout retry", "error refused: x final".
struct ClientUnderTest {
    explicit ClientUnderTest(net::SocketIoOptions options)
        : client(std::make_unique<net::SocketIoClient>(std::move(options))) {
        client->SetConnectionListener([this](const net::ConnectionEvent& change) {
            const char* kind = change.kind == net::ConnectionEvent::Kind::Connected      ? "connected "
                               : change.kind == net::ConnectionEvent::Kind::Disconnected ? "disconnected "
                                                                                         : "error ";
            std::string line = kind + change.detail;
            if (change.kind != net::ConnectionEvent::Kind::Connected)
                line += change.willRetry ? " retry" : " final";
            changes.push_back(line);
        });
    }

    // Polls every few milliseconds until `done` holds or the time is up.
    bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 3s) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (client) client->Poll();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
    }

    bool WaitChange(const std::string& prefix, std::chrono::milliseconds timeout = 3s) {
        std::size_t from = seen;
        bool found = PollUntil(
            [&] {
                for (std::size_t i = from; i < changes.size(); ++i)
                    if (changes[i].rfind(prefix, 0) == 0) {
                        seen = i + 1;
                        return true;
                    }
                return false;
            },
            timeout);
        return found;
    }

    std::string LastChange() const { return changes.empty() ? std::string() : changes.back(); }

    std::unique_ptr<net::SocketIoClient> client;
    std::vector<std::string> changes;
    std::size_t seen = 0;  // changes already matched by WaitChange
};

}  // namespace nettest
