#include "net/EventWriter.h"

#include <array>

namespace net {

namespace {

constexpr std::array<std::string_view, 6> kReservedNames = {
    "connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"};

// The serializer writes through an adapter bound once; pointing it at a new buffer per call avoids a
// fresh adapter (a shared_ptr allocation) for every emit.
class RetargetableOutput final : public nlohmann::detail::output_adapter_protocol<char> {
  public:
    void write_character(char c) override { target->push_back(c); }
    void write_characters(const char* s, std::size_t length) override { target->append(s, length); }
    std::string* target = nullptr;
};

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

struct EventWriter::Serializer {
    std::shared_ptr<RetargetableOutput> output = std::make_shared<RetargetableOutput>();
    nlohmann::detail::serializer<Json> serializer{output, ' ', nlohmann::detail::error_handler_t::replace};
};

EventWriter::EventWriter() : serializer_(std::make_unique<Serializer>()) {}

EventWriter::~EventWriter() = default;

void EventWriter::Write(std::string& out, std::string_view event, const Json* payload) {
    out.clear();
    out += "42[";
    AppendEscapedName(out, event);
    if (payload) {
        out += ',';
        serializer_->output->target = &out;
        serializer_->serializer.dump(*payload, false, false, 0);
    }
    out += ']';
}

}  // namespace net
