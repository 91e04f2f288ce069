/*
 * Builds an event frame by appending the prefix, the escaped name and the optional payload to the
 * caller's string, and tells whether a name is reserved by comparing it with a fixed list.
 */
#include "net/EventWriter.h"

#include <array>

namespace net {

namespace {

constexpr std::array<std::string_view, 6> kReservedNames = {
    "connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"};

void AppendEscapedName(std::string& out, std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

bool IsReservedEventName(std::string_view name) {
    for (auto reserved : kReservedNames)
        if (name == reserved) return true;
    return false;
}

void EventWriter::Write(std::string& out, std::string_view event, const Json* payload) {
    out.clear();
    out += "42[";
    AppendEscapedName(out, event);
    if (payload) {
        out += ',';
        json_.Append(out, *payload);
    }
    out += ']';
}

}  // namespace net
