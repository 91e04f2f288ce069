/*
 * Checks how a server URL is turned into the parts needed to connect and to send the WebSocket
 * upgrade request, and that an unusable URL yields no address but an error text.
 */
#include "net/ServerAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerUrl, BuildsTheEngineIoWebSocketAddress) {
    struct Case {
        const char* url;
        bool secure;
        const char* host;
        const char* port;
        const char* hostHeader;
        const char* target;
    };
    const Case cases[] = {
        {"ws://127.0.0.1:3000", false, "127.0.0.1", "3000", "127.0.0.1:3000",
         "/socket.io/?EIO=4&transport=websocket"},
        {"ws://localhost:3000/", false, "localhost", "3000", "localhost:3000",
         "/socket.io/?EIO=4&transport=websocket"},
        {"wss://game.example.org", true, "game.example.org", "443", "game.example.org",
         "/socket.io/?EIO=4&transport=websocket"},
        {"ws://h:80/custom/path?token=abc#frag", false, "h", "80", "h",
         "/custom/path/?EIO=4&transport=websocket&token=abc"},
        {"wss://[::1]:8443/socket.io/", true, "::1", "8443", "[::1]:8443",
         "/socket.io/?EIO=4&transport=websocket"},
        {"ws://h?x=1", false, "h", "80", "h", "/socket.io/?EIO=4&transport=websocket&x=1"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto address = net::ParseServerUrl(c.url, &error);
        ASSERT_TRUE(address) << c.url << ": " << error;
        EXPECT_EQ(address->secure, c.secure) << c.url;
        EXPECT_EQ(address->host, c.host) << c.url;
        EXPECT_EQ(address->port, c.port) << c.url;
        EXPECT_EQ(address->hostHeader, c.hostHeader) << c.url;
        EXPECT_EQ(address->target, c.target) << c.url;
    }
}

TEST(ServerUrl, RefusesWhatItCannotConnectTo) {
    // Ports must be whole numbers from 1 to 65535, so 0, 99999 and 3x fail. User names, an
    // unclosed bracket and text right after a closing bracket are refused as well.
    for (const char* url : {"", "http://h:3000", "ws://", "ws://:3000", "ws://h:0", "ws://h:99999",
                            "ws://h:3x", "ws://[::1", "ws://user@h:1", "wss://[::1]x"}) {
        std::string error;
        EXPECT_FALSE(net::ParseServerUrl(url, &error)) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

}  // namespace
