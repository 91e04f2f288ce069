// Feeds arbitrary bytes to the JSON helpers, as a payload and as number text, checking the round trips
// that other code relies on: number text reads back as the same float, and a payload written as an event
// frame reads back as the same document with the same key order.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/EventWriter.h"
#include "net/Json.h"
#include "net/JsonInput.h"
#include "net/Packet.h"

namespace {

void ReadFields(const net::Json& object) {
    static const char* kKeys[] = {"c", "co", "ti", "id", "msg", "x", ""};
    for (const char* key : kKeys) {
        (void)net::GetFloat(object, key);
        (void)net::GetInt(object, key);
        (void)net::GetString(object, key);
        (void)net::HasKey(object, key);
        (void)net::HasString(object, key);
        (void)net::HasNumber(object, key);
    }
    if (!object.is_object()) return;
    for (const auto& item : object.items()) {
        (void)net::GetFloat(object, item.key());
        (void)net::GetInt(object, item.key());
        if (auto f = net::ToFloat(item.value())) {
            auto back = net::ParseFloat(net::FormatFloat(*f));
            if (!back || *back != *f) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto parsed = net::ParseFloat(text)) {
        if (!std::isfinite(*parsed)) std::abort();
        auto back = net::ParseFloat(net::FormatFloat(*parsed));
        if (!back || *back != *parsed) std::abort();
        (void)net::TruncateToInt(*parsed);
    }

    net::Json payload = net::ParseOutsideJson(text);
    if (payload.is_discarded()) return 0;
    ReadFields(payload);

    static net::EventWriter writer;
    static std::string frame;
    writer.Write(frame, "fuzz", &payload);
    static net::Packet packet;
    net::ParsePacket(frame, packet);
    if (packet.kind != net::PacketKind::Event || packet.text != "fuzz") std::abort();
    net::Json back = net::Json::parse(packet.data, nullptr, false);
    // Strings with invalid UTF-8 are replaced on writing, so only valid documents must come back equal.
    std::string original = payload.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    if (back.is_discarded() || back.size() != 2 || back[1].dump() != original) std::abort();
    return 0;
}
