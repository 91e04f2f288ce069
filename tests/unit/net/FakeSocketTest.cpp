#include "support/FakeSocket.h"

#include <gtest/gtest.h>

namespace {

using net::Json;

TEST(FakeSocket, RecordsEmitsAsWireTextAndRefusesReservedNames) {
    testsupport::FakeSocket socket;
    Json signin;
    signin["username"] = "a";
    signin["password"] = "b";
    socket.Emit("signin", signin);
    socket.Emit("roomLeave");
    // This reserved name is dropped without an exception, so the record below has two entries and
    // not three.
    socket.Emit("disconnect");
    EXPECT_EQ(socket.Emits(), (std::vector<std::string>{R"(42["signin",{"username":"a","password":"b"}])",
                                                        R"(42["roomLeave"])"}));
    socket.SetConnectPreamble("signin", signin);
    EXPECT_EQ(socket.Preamble(), R"(42["signin",{"username":"a","password":"b"}])");
}

TEST(FakeSocket, DeliversInjectedEventsInOrderOnPollOnly) {
    testsupport::FakeSocket socket;
    std::vector<std::string> seen;
    socket.On("a", [&](const Json& p) { seen.push_back("a:" + p.dump()); });
    socket.On("b", [&](const Json& p) { seen.push_back("b:" + p.dump()); });
    // The throwing handler sits between two good ones in the queue, to show that a failure is
    // counted and the later events still arrive.
    socket.On("boom", [](const Json&) { throw std::runtime_error("handler bug"); });
    socket.Inject("a", Json{{"c", 12.7}});
    socket.Inject("boom");
    socket.Inject("unknown", Json::object());
    socket.Inject("b");
    ASSERT_TRUE(socket.InjectRaw("a", R"({"z":1,"a":2})"));
    // Text that does not parse is refused at once and queues nothing, so it adds no entry to the
    // list below.
    EXPECT_FALSE(socket.InjectRaw("a", "{not json"));
    EXPECT_TRUE(seen.empty());
    socket.Poll();
    // The unknown event leaves no trace, and an event injected without a payload reaches its
    // handler as null.
    EXPECT_EQ(seen, (std::vector<std::string>{R"(a:{"c":12.7})", "b:null", R"(a:{"z":1,"a":2})"}));
    EXPECT_EQ(socket.HandlerFailures(), 1);
    EXPECT_EQ(socket.Registrations(), (std::vector<std::string>{"a", "b", "boom"}));
}

}  // namespace
