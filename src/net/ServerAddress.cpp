/*
 * Splits a WebSocket URL into what is needed to connect and to send the upgrade request. The
 * scheme comes off first and fixes the default port, then the authority is divided into host and
 * port, and the remainder becomes the request target. Each refusal goes through Refuse, which
 * returns nullopt and stores a reason if the caller passed a string for it.
 */
#include "net/ServerAddress.h"

#include <charconv>

namespace net {

namespace {

std::optional<ServerAddress> Refuse(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

bool IsValidPort(std::string_view port) {
    // Five digits at most keeps the value far from overflowing `unsigned`.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first non-digit, so `80a` parses as 80; comparing `end` with the end
    // of the text is what rejects it.
    return ec == std::errc() && end == port.data() + port.size() && value >= 1 && value <= 65535;
}

}  // namespace

std::optional<ServerAddress> ParseServerUrl(std::string_view url, std::string* error) {
    ServerAddress address;
    if (url.rfind("ws://", 0) == 0) {
        url.remove_prefix(5);
    } else if (url.rfind("wss://", 0) == 0) {
        address.secure = true;
        url.remove_prefix(6);
    } else {
        return Refuse(error, "the server URL must start with ws:// or wss://");
    }

    std::size_t authorityEnd = url.find_first_of("/?");
    std::string_view authority = url.substr(0, authorityEnd);
    std::string_view rest =
        authorityEnd == std::string_view::npos ? std::string_view{} : url.substr(authorityEnd);

    std::string_view host;
    std::string_view port;
    // An IPv6 address has colons of its own, so the brackets mark where it ends: `[::1]:8080` has
    // `]` at 4, giving host `::1` and port `8080`.
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return Refuse(error, "unterminated IPv6 address in the server URL");
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Refuse(error, "unexpected text after the IPv6 address");
            port = after.substr(1);
        }
    } else {
        std::size_t colon = authority.rfind(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) return Refuse(error, "the server URL has no host");
    if (authority.find('@') != std::string_view::npos)
        return Refuse(error, "user information is not supported");
    const char* defaultPort = address.secure ? "443" : "80";
    // An empty port, also from a trailing colon as in `host:`, is no error and takes the default.
    if (!port.empty() && !IsValidPort(port)) return Refuse(error, "invalid port in the server URL");

    address.host.assign(host);
    address.port = port.empty() ? std::string(defaultPort) : std::string(port);
    // The brackets were stripped from `host`, but the Host header needs them back to keep the
    // address apart from the port: `[::1]:8080`.
    bool bracketed = host.find(':') != std::string_view::npos;
    address.hostHeader = bracketed ? "[" + address.host + "]" : address.host;
    if (address.port != defaultPort) address.hostHeader += ":" + address.port;

    std::size_t queryStart = rest.find('?');
    std::string_view path = rest.substr(0, queryStart);
    std::string_view query =
        queryStart == std::string_view::npos ? std::string_view{} : rest.substr(queryStart + 1);
    // A fragment is not sent to a server, so it is cut from the query.
    if (std::size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    if (path.empty() || path == "/") path = "/socket.io/";
    address.target.assign(path);
    if (address.target.back() != '/') address.target += '/';
    address.target += "?EIO=4&transport=websocket";
    if (!query.empty()) {
        address.target += '&';
        address.target.append(query);
    }
    return address;
}

}  // namespace net
