/*
 * Checks the exact text that an event becomes on the wire: the prefix 42 followed by a JSON array
 * of the event name and, if there is one, the payload. Most tests go through one helper that
 * writes into a used buffer and returns the result. Another feeds the written text to the packet
 * parser to show that both sides agree.
 */
#include "net/EventWriter.h"

#include <gtest/gtest.h>

#include "net/Packet.h"

namespace {

using net::Json;

std::string Frame(std::string_view event, const Json* payload) {
    net::EventWriter writer;
    // The buffer starts with old text, so each comparison also proves that Write replaces the
    // contents and does not append.
    std::string out = "left over from before";
    writer.Write(out, event, payload);
    return out;
}

TEST(EventWriter, WritesTheExactWireText) {
    struct Case {
        const char* event;
        Json payload;
        const char* wire;
    };
    Json signin;
    signin["username"] = "a";
    signin["password"] = "b";
    Json ordered;  // insertion order, not alphabetical
    ordered["z"] = 1;
    ordered["a"] = "7";
    ordered["m"] = Json::array({1, "2", nullptr});
    Json turkish;
    turkish["namesurname"] = "Çağrı Işık Şen Ğ Ü Ö İ ı";
    turkish["emoji"] = "⚽😀";
    Json numbers;
    numbers["five"] = 5;
    numbers["fivePointZero"] = 5.0;
    numbers["neg"] = -12;
    numbers["frac"] = -0.25;
    numbers["tiny"] = 1e-05;
    // The number row keeps 5 and 5.0 apart, since the type of a number must survive writing. A
    // Json holding null is still a payload and is written as null, unlike a null pointer, which
    // leaves the second element out. Event names are escaped like any other string.
    const Case cases[] = {
        {"signin", signin, R"(42["signin",{"username":"a","password":"b"}])"},
        {"order", ordered, R"(42["order",{"z":1,"a":"7","m":[1,"2",null]}])"},
        {"signup", turkish, R"(42["signup",{"namesurname":"Çağrı Işık Şen Ğ Ü Ö İ ı","emoji":"⚽😀"}])"},
        {"n", numbers, R"(42["n",{"five":5,"fivePointZero":5.0,"neg":-12,"frac":-0.25,"tiny":1e-05}])"},
        {"quote\"back\\slash", Json::object(), R"(42["quote\"back\\slash",{}])"},
        {"nullPayload", Json(), R"(42["nullPayload",null])"},
        {"text", Json("line\nbreak \"q\""), R"(42["text","line\nbreak \"q\""])"},
    };
    for (const auto& c : cases) EXPECT_EQ(Frame(c.event, &c.payload), c.wire) << c.event;
}

TEST(EventWriter, WritesAnEventWithoutPayloadAsTheNameAlone) {
    EXPECT_EQ(Frame("roomLeave", nullptr), R"(42["roomLeave"])");
}

TEST(EventWriter, ReplacesInvalidUtf8InsteadOfThrowing) {
    Json payload;
    // The literal is split because a hex escape takes in all hex digits that follow, and b is one.
    payload["bad"] = std::string(
        "a\xFF"
        "b");
    std::string wire;
    EXPECT_NO_THROW(wire = Frame("x", &payload));
    // The three bytes EF BF BD are the UTF-8 form of U+FFFD, the replacement character. They stand
    // in for the one bad byte, and its neighbours stay.
    EXPECT_EQ(wire,
              "42[\"x\",{\"bad\":\"a\xEF\xBF\xBD"
              "b\"}]");
}

TEST(EventWriter, ReadsBackThroughTheParserAsTheSameEvent) {
    Json payload = Json::parse(R"({"id":"12","x":[1.5,-2,{"deep":"ğ"}]})");
    net::EventWriter writer;
    std::string wire;
    writer.Write(wire, "matchInvite", &payload);
    net::Packet packet;
    net::ParsePacket(std::string_view(wire).substr(1), packet);  // the parser sees what follows the '4'
    net::ParsePacket(wire, packet);
    ASSERT_EQ(packet.kind, net::PacketKind::Event) << packet.error;
    EXPECT_EQ(packet.text, "matchInvite");
    // The packet's data is the whole array, with the name at index 0 and the payload at index 1.
    EXPECT_EQ(Json::parse(packet.data)[1], payload);
    EXPECT_EQ(Json::parse(packet.data)[1].dump(), payload.dump());  // key order kept
}

TEST(EventWriter, KnowsTheReservedNames) {
    for (const char* name :
         {"connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"})
        EXPECT_TRUE(net::IsReservedEventName(name)) << name;
    // Matching is exact: another case, a longer word, a trailing space or an empty name is not
    // reserved.
    for (const char* name : {"signin", "Connect", "connected", "disconnect ", ""})
        EXPECT_FALSE(net::IsReservedEventName(name)) << name;
}

}  // namespace
