/*
 * Feeds text frames to the packet parser and checks the kind, text and data it reports, or the
 * reason it gives for turning a frame down. It also covers what surrounds the parser: repairing
 * lone surrogates, limiting how deep JSON may nest, and reading the timings of the open handshake.
 * The tests reuse one Packet for many frames, as ParsePacket has to overwrite whatever the
 * previous frame left.
 */
#include "net/Packet.h"

#include <string>

#include "net/EventShape.h"
#include "net/JsonInput.h"

#include <gtest/gtest.h>

namespace {

using net::PacketKind;

// What `text` holds depends on the kind: the event name, the sid of a connect answer, the message
// of a refusal, or the name of a foreign namespace.
struct PacketCase {
    const char* frame;
    PacketKind kind;
    const char* text;  // expected Packet::text
    const char* data;  // expected Packet::data
};

TEST(PacketParser, ReadsEveryPacketTheServerSends) {
    // An ack id, as in 4217, and the root namespace written out, as in "42/,", are skipped and
    // leave no trace in the result. Event data keeps its bytes as sent, with escapes and even the
    // trailing space of the last case; only the name is decoded.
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
    net::Packet packet;
    for (const auto& c : cases) {
        net::ParsePacket(c.frame, packet);
        EXPECT_EQ(packet.kind, c.kind) << c.frame << " error: " << packet.error;
        EXPECT_EQ(packet.text, c.text) << c.frame;
        EXPECT_EQ(packet.data, c.data) << c.frame;
    }
}

TEST(PacketParser, RejectsMalformedFramesWithAReason) {
    // These range from missing or unknown type digits, through events without a string as name, to
    // broken JSON and invalid UTF-8. 1e400 is refused because it overflows a double, while 1e-400
    // in the table above merely becomes tiny and is accepted.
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
        // The kind alone is not enough: each rejected frame must also come with a reason.
        EXPECT_STRNE(packet.error, "") << '"' << frame << '"';
    }
}

// JavaScript writes a string holding half a surrogate pair as that escape and reads it back: such an
// event is read, with U+FFFD for the half, and only the text of the frame changes, in place.
TEST(PacketParser, ALoneSurrogateReadsAsTheReplacementCharacterWithinItsString) {
    struct Case {
        const char* frame;
        const char* name;     // as decoded by the check
        const char* payload;  // the payload's "s" as the document reads it after the repair
    } cases[] = {
        {R"(42["\ud800",{"s":"a\udc00b"}])", "\xEF\xBF\xBD",
         "a\xEF\xBF\xBD"
         "b"},
        {R"(42["x\ud800y",{"s":"\ud83d\ude00\ud800"}])", "x\xEF\xBF\xBDy", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {R"(42["e",{"s":"\udbff\u0041\\ud800"}])", "e",
         "\xEF\xBF\xBD"
         "A\\ud800"},  // an escaped backslash
        {R"(42["e",{"s":"\ud800\ud800\udc00"}])", "e", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
    };
    net::Packet packet;
    for (const Case& c : cases) {
        net::ParsePacket(c.frame, packet);
        ASSERT_EQ(packet.kind, PacketKind::Event) << c.frame << " " << packet.error;
        EXPECT_TRUE(packet.loneSurrogates) << c.frame;
        EXPECT_EQ(packet.text, c.name) << c.frame;
        // A copy of its own, because the repair writes into the string.
        std::string text(packet.data);
        std::size_t before = text.size();
        EXPECT_GT(net::ReplaceLoneSurrogates(text), 0u) << c.frame;
        EXPECT_EQ(text.size(), before);
        // Parsed with exceptions off: a failure gives a value that is not an array, which the
        // assertion below reports along with the text.
        net::Json array = net::Json::parse(text, nullptr, false);
        ASSERT_TRUE(array.is_array()) << text;
        EXPECT_EQ(array[1]["s"], c.payload) << c.frame;
    }
    net::ParsePacket(R"(42["e",{"s":"\ud83d\ude00"}])", packet);
    EXPECT_FALSE(packet.loneSurrogates) << "a proper pair needs no repair";
    // Outside JSON read whole (the open packet, a connect answer, a download) gets the same repair.
    net::Json open = net::ParseOutsideJson(R"({"sid":"a\ud800"})");
    ASSERT_TRUE(open.is_object());
    EXPECT_EQ(open["sid"], "a\xEF\xBF\xBD");
}

// A value nested as deep as no message of the game is refuses that one event without a document ever
// being built; a frame that is malformed besides is still a parse error.
TEST(PacketParser, AFrameNestedDeeperThanTheLimitIsRefusedOnItsOwn) {
    // The outer array and the object make two levels, so depth - 2 brackets are added: depth 4
    // gives {"a":[[]]}. The depth must be at least 2, or the unsigned subtraction wraps round.
    auto nested = [](std::size_t depth, const char* tail) {
        return "42[\"notification\",{\"a\":" + std::string(depth - 2, '[') + std::string(depth - 2, ']') +
               tail + "}]";
    };
    net::Packet packet;
    net::ParsePacket(nested(net::kMaxJsonDepth, R"(,"msg":"x")"), packet);  // exactly the limit
    EXPECT_EQ(packet.kind, PacketKind::Event) << packet.error;
    // One level over the limit and far over it must end the same way: Refused, not Invalid, with
    // the fixed reason.
    for (std::size_t depth : {net::kMaxJsonDepth + 1, std::size_t{60000}}) {
        net::ParsePacket(nested(depth, R"(,"msg":"x")"), packet);
        EXPECT_EQ(packet.kind, PacketKind::Refused) << depth;
        EXPECT_STREQ(packet.error, net::kNestedTooDeep);
    }
    // Brackets inside strings are no nesting.
    net::ParsePacket("42[\"n\",\"" + std::string(100, '[') + "\"]", packet);
    EXPECT_EQ(packet.kind, PacketKind::Event);
    // A hundred quotes are not valid JSON, yet the answer is true: this check counts brackets and
    // does not judge the syntax.
    EXPECT_TRUE(net::NestingWithin(std::string(100, '"')));
    // The brackets are never closed, so the depth has to be judged while they open and not once
    // they match up.
    EXPECT_FALSE(net::NestingWithin("{\"a\":" + std::string(65, '[')));
    // With a limit of 1 the object uses up the one level. The escaped quote must not end the
    // string, or the four brackets after it would count as nesting.
    EXPECT_TRUE(net::NestingWithin("{\"a\":\"\\\"[[[[\"}", 1));
    // The open packet, a connect answer and a refusal are not parsed when too deep either.
    std::string deep = "{\"sid\":\"x\",\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(net::ParseOpenHandshake(deep));
    net::ParsePacket("40" + deep, packet);
    // A connect answer that is too deep counts as invalid, while a refusal keeps its kind below,
    // so the caller still learns that the server said no.
    EXPECT_EQ(packet.kind, PacketKind::Invalid);
    net::ParsePacket("44" + deep, packet);
    EXPECT_EQ(packet.kind, PacketKind::ConnectError);
    // The frame is over 200,000 characters long, but the message taken from it stays short.
    EXPECT_LE(packet.text.size(), 200u);
}

TEST(PacketParser, ReusedPacketCarriesNothingOver) {
    net::Packet packet;
    net::ParsePacket(R"(42["first",1])", packet);
    // A disconnect has neither text nor data, so the name and the array of the event before it
    // would show here if they were not cleared.
    net::ParsePacket("41", packet);
    EXPECT_EQ(packet.kind, PacketKind::Disconnect);
    EXPECT_EQ(packet.text, "");
    EXPECT_EQ(packet.data, "");
}

TEST(OpenHandshake, TakesTheServerTimingsAndToleratesMissingOrOddFields) {
    auto full = net::ParseOpenHandshake(
        R"({"sid":"s","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":2048,"extra":{"a":1}})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->sid, "s");
    EXPECT_EQ(full->pingInterval.count(), 300);
    EXPECT_EQ(full->pingTimeout.count(), 200);
    EXPECT_EQ(full->maxPayload, 2048u);

    // A text, a negative number and a null are each replaced by the default for that field, and
    // the missing sid is accepted, so odd fields alone do not fail the handshake.
    auto sparse = net::ParseOpenHandshake(R"({"pingInterval":"fast","pingTimeout":-5,"maxPayload":null})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->pingInterval.count(), 25000);
    EXPECT_EQ(sparse->pingTimeout.count(), 20000);
    EXPECT_EQ(sparse->maxPayload, 1000000u);

    // The result is empty when there is no JSON object to read: valid JSON of another type, no
    // text, or text that is cut off.
    EXPECT_FALSE(net::ParseOpenHandshake("[]"));
    EXPECT_FALSE(net::ParseOpenHandshake(""));
    EXPECT_FALSE(net::ParseOpenHandshake("{\"sid\":"));
}

}  // namespace
