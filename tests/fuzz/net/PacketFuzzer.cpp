// Feeds arbitrary frames to the Engine.IO/Socket.IO packet parser. Beyond "no crash", it checks that an
// event accepted by the shape check is one the main thread can parse into [name, ...], and, on the raw
// input, that the allocation-free shape check and the document parser agree (both directions).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/EventShape.h"
#include "net/Packet.h"
#include "net/Socket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view frame(reinterpret_cast<const char*>(data), size);
    static net::Packet packet;  // reused, as on the I/O thread
    net::ParsePacket(frame, packet);
    switch (packet.kind) {
        case net::PacketKind::Open:
            (void)net::ParseOpenHandshake(packet.data);
            break;
        case net::PacketKind::Event: {
            net::Json array = net::Json::parse(packet.data, nullptr, false);
            if (!array.is_array() || array.empty() || !array[0].is_string() ||
                array[0].get_ref<const std::string&>() != packet.text)
                std::abort();
            break;
        }
        case net::PacketKind::Invalid:
            if (packet.error == nullptr || *packet.error == '\0') std::abort();
            break;
        default:
            break;
    }

    static std::string name;
    static std::string stack;
    const char* problem = net::CheckEventShape(frame, name, stack);
    net::Json document = net::Json::parse(frame, nullptr, false);
    bool isEvent =
        !document.is_discarded() && document.is_array() && !document.empty() && document[0].is_string();
    // The one deliberate difference: the document parser stops at a NUL byte after a complete value and
    // ignores what follows; the shape check refuses such trailing bytes.
    bool trailingAfterNul = frame.find('\0') != std::string_view::npos;
    if (problem == nullptr && !isEvent) std::abort();
    if (problem != nullptr && isEvent && !trailingAfterNul) std::abort();
    if (isEvent && document[0].get_ref<const std::string&>() != name) std::abort();
    return 0;
}
