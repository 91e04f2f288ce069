#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// Where to open the WebSocket of an Engine.IO v4 session.
struct ServerAddress {
    bool secure = false;     // wss://
    std::string host;        // name or address, without brackets
    std::string port;        // "80"/"443" when the URL names none
    std::string hostHeader;  // the Host header: host, plus ":port" when not the scheme's default
    std::string target;      // path and query: /socket.io/?EIO=4&transport=websocket[&user query]
};

// Reads ws://host[:port][/path][?query] or wss://...; the path is the Engine.IO endpoint and defaults to
// /socket.io/. nullopt (and `error` set) for anything else.
std::optional<ServerAddress> ParseServerUrl(std::string_view url, std::string* error = nullptr);

}  // namespace net
