#pragma once

// Reading the frames of an Engine.IO v4 / Socket.IO v5 session over WebSocket: one packet per text frame,
// a type digit and then text. Pure functions, no I/O; never throws on any input.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace net {

enum class PacketKind {
    Open,            // 0{...}: `data` is the handshake JSON
    Close,           // 1
    Ping,            // 2[probe]: `data` is the text to echo in the pong
    Pong,            // 3
    Noop,            // 5 upgrade, 6 noop: nothing to do on a WebSocket-only session
    Connect,         // 40{"sid":...}: `text` is the socket id, empty when the answer has none (old server)
    Disconnect,      // 41: the server ended the session
    Event,           // 42["name",...]: `text` is the name, `data` the whole JSON array
    Ack,             // 43: an answer to an acknowledged emit, which this client never asks for
    ConnectError,    // 44{...}: `text` is the refusal message
    Binary,          // 45, 46: binary attachments, not used by this client
    OtherNamespace,  // a Socket.IO packet for a namespace other than "/"
    Refused,         // an event too deep to read: `error` says why; the session goes on without it
    Invalid,         // `error` says why
};

// One parsed frame. `data` views the frame passed to ParsePacket and is valid as long as it is;
// `text` keeps its capacity between calls so that reading events allocates nothing once warmed up.
struct Packet {
    PacketKind kind = PacketKind::Invalid;
    std::string_view data;
    std::string text;
    const char* error = "";
    bool loneSurrogates = false;  // Event: `data` holds a lone surrogate escape (see ReplaceLoneSurrogates)
    std::string scratch;          // working space of the event check
};

void ParsePacket(std::string_view frame, Packet& out);

// The fields of the open packet this client uses; missing or unusable fields keep the server defaults.
struct OpenHandshake {
    std::string sid;
    std::chrono::milliseconds pingInterval{25000};
    std::chrono::milliseconds pingTimeout{20000};
    std::size_t maxPayload = 1000000;  // bytes of one frame
};

// nullopt when the text is not a JSON object.
std::optional<OpenHandshake> ParseOpenHandshake(std::string_view json);

}  // namespace net
