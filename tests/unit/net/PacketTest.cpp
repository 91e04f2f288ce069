/*
 * Checks the parser that splits a text frame into a kind, a short text and the remaining JSON, and
 * the reader of the opening handshake. ParsePacket fills a packet owned by the caller, which is
 * meant to be reused, so the tests pass one object through many frames. A malformed frame gives
 * the Invalid kind and a reason. The handshake reader is more lenient and replaces unusable
 * timings with defaults.
 */
#include "net/Packet.h"

#include <gtest/gtest.h>

namespace {

using net::PacketKind;

// One frame with what it must parse to. What text holds depends on the kind: the event name, the
// session id, the refusal message or the foreign namespace.
struct PacketCase {
    const char* frame;
    PacketKind kind;
    const char* text;  // expected Packet::text
    const char* data;  // expected Packet::data
};

TEST(PacketParser, ReadsEveryPacketTheServerSends) {
    // A leading 4 marks a message, whose second digit gives its type: 42["onlineCount",{"c":3}] is
    // an event with text onlineCount and the whole array as data. Digits after the type are an ack
    // id and are skipped, so 4217["ask",{}] still names ask. A namespace of just "/" is the
    // default one, while /admin is reported as OtherNamespace with no data. The name is decoded,
    // but data keeps its escapes and even a trailing space.
    const PacketCase cases[] = {
        {R"(0{"sid":"e1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})",
         PacketKind::Open, "",
         R"({"sid":"e1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})"},
        {"1", PacketKind::Close, "", ""},
        {"2", PacketKind::Ping, "", ""},
        {"2probe", PacketKind::Ping, "", "probe"},
        {"3", PacketKind::Pong, "", ""},
        {"6", PacketKind::Noop, "", ""},
        {R"(40{"sid":"abc-123"})", PacketKind::Connect, "abc-123", R"({"sid":"abc-123"})"},
        {"40", PacketKind::Connect, "", ""},
        {R"(40{"pid":"x"})", PacketKind::Connect, "", R"({"pid":"x"})"},
        {"41", PacketKind::Disconnect, "", ""},
        {R"(42["onlineCount",{"c":3}])", PacketKind::Event, "onlineCount", R"(["onlineCount",{"c":3}])"},
        {R"(42["roomLeave"])", PacketKind::Event, "roomLeave", R"(["roomLeave"])"},
        {R"(42["a\"b",1,2])", PacketKind::Event, "a\"b", R"(["a\"b",1,2])"},
        {R"(42["Şehir",{"ad":"İstanbul 😀"}])", PacketKind::Event, "Şehir",
         R"(["Şehir",{"ad":"İstanbul 😀"}])"},
        {R"(4217["ask",{}])", PacketKind::Event, "ask", R"(["ask",{}])"},
        {R"(42/,["x"])", PacketKind::Event, "x", R"(["x"])"},
        {R"(43["ok"])", PacketKind::Ack, "", R"(["ok"])"},
        {R"(44{"message":"not authorized"})", PacketKind::ConnectError, "not authorized",
         R"({"message":"not authorized"})"},
        {R"(44"plain")", PacketKind::ConnectError, "plain", R"("plain")"},
        {R"(451-["file",{"_placeholder":true,"num":0}])", PacketKind::Binary, "", ""},
        {R"(42/admin,["x"])", PacketKind::OtherNamespace, "/admin", ""},
        // escapes in the name are decoded; numbers at the edges of a double are accepted
        {R"(42["a\u00e7\ud83d\ude00\n",1e-400,-0,1.7976931348623157e308,[],{}] )", PacketKind::Event, "aç😀\n",
         R"(["a\u00e7\ud83d\ude00\n",1e-400,-0,1.7976931348623157e308,[],{}] )"},
    };
    // One packet serves all the cases, so a field left over from the frame before would fail the
    // next comparison.
    net::Packet packet;
    for (const auto& c : cases) {
        net::ParsePacket(c.frame, packet);
        EXPECT_EQ(packet.kind, c.kind) << c.frame << " error: " << packet.error;
        EXPECT_EQ(packet.text, c.text) << c.frame;
        EXPECT_EQ(packet.data, c.data) << c.frame;
    }
}

TEST(PacketParser, RejectsMalformedFramesWithAReason) {
    // The JSON is checked in full, not just up to the event name: a leading zero, a trailing
    // comma, an unquoted key, a raw tab, a lone surrogate or bad UTF-8 spoils the frame. Overflow
    // is refused too, so 1e400 fails here although the tiny 1e-400 is accepted above.
    const char* frames[] = {
        "",
        "x",
        "9",
        "4",
        "47[]",
        "42",
        "42{}",
        "42[]",
        "42[1]",
        "42[null,1]",
        R"(42"name")",
        R"(42["a")",
        R"(42["a"]]])",
        "42[\"a\",",
        R"(42["a"] x)",
        "40{bad json",
        R"(42["a",01])",
        R"(42["a",1.])",
        R"(42["a",-])",
        R"(42["a",1e400])",
        R"(42["\udc00"])",
        R"(42["\ud800x"])",
        R"(42["a",[1,]])",
        R"(42["a",{"k":1,}])",
        R"(42["a",{"k"}])",
        R"(42["a",{1:2}])",
        "42[\"\xC0\x80\"]",
        "42[\"\xED\xA0\x80\"]",
        "42[\"tab\there\"]",
        R"(42["a",'b'])",
        R"(42["a",nul])",
        "42[\"\\ud800\"",
        "42[\"a\",{\"k\":tru}]",
    };
    net::Packet packet;
    for (const char* frame : frames) {
        net::ParsePacket(frame, packet);
        EXPECT_EQ(packet.kind, PacketKind::Invalid) << '"' << frame << '"';
        EXPECT_STRNE(packet.error, "") << '"' << frame << '"';
    }
}

TEST(PacketParser, ReusedPacketCarriesNothingOver) {
    net::Packet packet;
    // Fills both text and data, which the disconnect frame after it has no values for and must
    // therefore empty.
    net::ParsePacket(R"(42["first",1])", packet);
    net::ParsePacket("41", packet);
    EXPECT_EQ(packet.kind, PacketKind::Disconnect);
    EXPECT_EQ(packet.text, "");
    EXPECT_EQ(packet.data, "");
}

TEST(OpenHandshake, TakesTheServerTimingsAndToleratesMissingOrOddFields) {
    // The unknown "extra" object is skipped, so a server that adds fields to its handshake can
    // still be joined.
    auto full = net::ParseOpenHandshake(
        R"({"sid":"s","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":2048,"extra":{"a":1}})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->sid, "s");
    EXPECT_EQ(full->pingInterval.count(), 300);
    EXPECT_EQ(full->pingTimeout.count(), 200);
    EXPECT_EQ(full->maxPayload, 2048u);

    // Each field falls back on its own: a string, a negative number and null give 25000 ms, 20000
    // ms and 1000000 bytes. The missing sid does not make the handshake fail either.
    auto sparse = net::ParseOpenHandshake(R"({"pingInterval":"fast","pingTimeout":-5,"maxPayload":null})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->pingInterval.count(), 25000);
    EXPECT_EQ(sparse->pingTimeout.count(), 20000);
    EXPECT_EQ(sparse->maxPayload, 1000000u);

    // Leniency ends at the document itself: an array, empty text or a cut-off object gives no
    // handshake at all, not one made of defaults.
    EXPECT_FALSE(net::ParseOpenHandshake("[]"));
    EXPECT_FALSE(net::ParseOpenHandshake(""));
    EXPECT_FALSE(net::ParseOpenHandshake("{\"sid\":"));
}

}  // namespace
