// Feeds arbitrary frames to the Engine.IO/Socket.IO packet parser. Beyond "no crash", it checks that an
// event accepted by the shape check is one the main thread can parse into [name, ...] (after the repair
// of lone surrogates, as the inbound queue does it), and, on the raw input, that the allocation-free
// shape check and the document parser agree (both directions), but for what the shape check refuses on
// purpose: a text nested deeper than the limit.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/EventShape.h"
#include "net/JsonInput.h"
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
            static std::string copy;
            copy.assign(packet.data);
            if (packet.loneSurrogates) net::ReplaceLoneSurrogates(copy);
            net::Json array = net::Json::parse(copy, nullptr, false);
            if (!array.is_array() || array.empty() || !array[0].is_string() ||
                array[0].get_ref<const std::string&>() != packet.text)
                std::abort();
            break;
        }
        case net::PacketKind::Invalid:
            if (packet.error == nullptr || *packet.error == '\0') std::abort();
            break;
        case net::PacketKind::Refused:
            if (net::NestingWithin(packet.data)) std::abort();
            break;
        default:
            break;
    }

    static std::string name;
    static std::string stack;
    static std::string repaired;
    bool loneSurrogates = false;
    const char* problem = net::CheckEventShape(frame, name, stack, loneSurrogates);
    if (problem == net::kNestedTooDeep) {
        if (net::NestingWithin(frame)) std::abort();
        return 0;
    }
    repaired.assign(frame);
    std::size_t replaced = net::ReplaceLoneSurrogates(repaired);
    // The check reports lone surrogates exactly when the repair finds some (in a text it accepts).
    if (problem == nullptr && loneSurrogates != (replaced > 0)) std::abort();
    net::Json document = net::Json::parse(repaired, nullptr, false);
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
