/*
 * Turns one text frame into a Packet by peeling off its type digits. ParsePacket clears the
 * previous frame's results, reads the Engine.IO digit and passes messages ('4') to ParseSocketIo,
 * which reads the Socket.IO digit, an optional namespace and an ack id, then treats the remaining
 * text according to the type. Unreadable frames are reported through Fail, as a kind and a reason
 * in the caller's Packet. The JSON of an open packet is only passed on as text; ParseOpenHandshake
 * reads it in a separate call.
 */
#include "net/Packet.h"

#include <cstdint>

#include "net/EventShape.h"
#include "net/JsonInput.h"
#include "net/Socket.h"

namespace net {

namespace {

// `why` is kept as a pointer, not copied, so it must outlive the packet's use of it, as a string
// literal does.
void Fail(Packet& out, const char* why) {
    out.kind = PacketKind::Invalid;
    out.error = why;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void ParseConnectAnswer(std::string_view data, Packet& out) {
    out.kind = PacketKind::Connect;
    if (data.empty()) return;  // "40" alone: an old server that sends no socket id
    Json answer = ParseOutsideJson(data);
    if (answer.is_discarded()) return Fail(out, "malformed connect answer");
    // JSON of another type, or an object without a string sid, still counts as connected, with
    // `text` left empty.
    if (answer.is_object()) {
        auto sid = answer.find("sid");
        if (sid != answer.end() && sid->is_string()) out.text = sid->get_ref<const std::string&>();
    }
}

void ParseConnectError(std::string_view data, Packet& out) {
    out.kind = PacketKind::ConnectError;
    Json error = ParseOutsideJson(data);
    if (error.is_object()) {
        auto message = error.find("message");
        if (message != error.end() && message->is_string()) {
            out.text = message->get_ref<const std::string&>();
            return;
        }
    } else if (error.is_string()) {
        out.text = error.get_ref<const std::string&>();
        return;
    }
    // Reached when the data is not JSON or carries no message string: the raw text, cut to 200
    // bytes, then serves as the message, so a refusal is reported even when its form is unknown.
    constexpr std::size_t kMaxQuoted = 200;
    out.text.assign(data.substr(0, kMaxQuoted));
}

void ParseSocketIo(std::string_view frame, Packet& out) {
    if (frame.empty()) return Fail(out, "empty message");
    char type = frame[0];
    std::size_t pos = 1;
    if (type == '5' || type == '6') {
        out.kind = PacketKind::Binary;
        return;
    }
    if (pos < frame.size() && frame[pos] == '/') {
        std::size_t comma = frame.find(',', pos);
        // Without a comma the whole rest is the namespace. In 2/chat,["a"] it is "/chat"; in
        // 2/,["a"] it is "/", and reading goes on after the comma.
        std::string_view nsp = frame.substr(pos, comma == std::string_view::npos ? frame.npos : comma - pos);
        if (nsp != "/") {
            out.kind = PacketKind::OtherNamespace;
            out.text.assign(nsp);
            return;
        }
        pos = comma == std::string_view::npos ? frame.size() : comma + 1;
    }
    // An event's data is an array, so digits here can only be the id: 212["a"] leaves ["a"] as
    // data.
    if (type == '2' || type == '3') {
        while (pos < frame.size() && IsDigit(frame[pos])) ++pos;  // an ack id
    }
    std::string_view data = frame.substr(pos);
    out.data = data;
    switch (type) {
        case '0':
            return ParseConnectAnswer(data, out);
        case '1':
            out.kind = PacketKind::Disconnect;
            return;
        case '2': {
            if (data.empty()) return Fail(out, "event without data");
            if (const char* problem = CheckEventShape(data, out.text, out.scratch, out.loneSurrogates)) {
                Fail(out, problem);
                // Must follow Fail, which sets the kind to Invalid; the reason in `error` stays.
                if (problem == kNestedTooDeep) out.kind = PacketKind::Refused;
                return;
            }
            out.kind = PacketKind::Event;
            return;
        }
        case '3':
            out.kind = PacketKind::Ack;
            return;
        case '4':
            return ParseConnectError(data, out);
        default:
            return Fail(out, "unknown Socket.IO packet type");
    }
}

std::optional<std::int64_t> PositiveInteger(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    double value = it->get<double>();
    // Written as a negated range so that NaN fails too. The upper bound lies below 2^53, where a
    // double still holds whole numbers exactly and the cast cannot overflow. A fraction is cut
    // off: 2500.7 gives 2500, while 0.5 is refused.
    if (!(value >= 1 && value <= 9.0e15)) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

}  // namespace

void ParsePacket(std::string_view frame, Packet& out) {
    out.kind = PacketKind::Invalid;
    out.data = {};
    out.text.clear();
    out.error = "";
    out.loneSurrogates = false;
    if (frame.empty()) return Fail(out, "empty frame");
    std::string_view rest = frame.substr(1);
    try {
        switch (frame[0]) {
            case '0':
                out.kind = PacketKind::Open;
                out.data = rest;
                return;
            case '1':
                out.kind = PacketKind::Close;
                return;
            case '2':
                out.kind = PacketKind::Ping;
                out.data = rest;
                return;
            case '3':
                out.kind = PacketKind::Pong;
                return;
            case '4':
                return ParseSocketIo(rest, out);
            case '5':
            case '6':
                out.kind = PacketKind::Noop;
                return;
            default:
                return Fail(out, "unknown Engine.IO packet type");
        }
    } catch (const std::exception&) {
        // The JSON reader is used in its non-throwing forms; this only guards against allocation failure.
        Fail(out, "unreadable frame");
    }
}

std::optional<OpenHandshake> ParseOpenHandshake(std::string_view json) {
    Json open = ParseOutsideJson(json);
    if (!open.is_object()) return std::nullopt;
    OpenHandshake handshake;
    auto sid = open.find("sid");
    if (sid != open.end() && sid->is_string()) handshake.sid = sid->get_ref<const std::string&>();
    // Each field stands alone: a pingInterval of 0 keeps the default 25000 ms, while a usable
    // pingTimeout beside it is still taken.
    if (auto ms = PositiveInteger(open, "pingInterval"))
        handshake.pingInterval = std::chrono::milliseconds(*ms);
    if (auto ms = PositiveInteger(open, "pingTimeout"))
        handshake.pingTimeout = std::chrono::milliseconds(*ms);
    if (auto bytes = PositiveInteger(open, "maxPayload"))
        handshake.maxPayload = static_cast<std::size_t>(*bytes);
    return handshake;
}

}  // namespace net
