// The client against real Socket.IO servers: the game server (from the CTest fixture, or started here when
// the test has to stop, restart or freeze it) and the echo server of the benchmark, which reports the
// exact text of every packet it reads.

#include <gtest/gtest.h>

#include "ClientHarness.h"
#include "net/Json.h"
#include "support/TestServer.h"

namespace nettest {
namespace {

using net::Json;

// A bad sign-up: the game server answers it with a "notification".
const Json kBadSignup = Json{{"namesurname", ""}, {"username", ""}, {"email", "x"}, {"password", ""}};

struct Received {
    std::vector<std::string> names;
    std::vector<Json> payloads;
    std::vector<std::string> ids;  // Id() while the handler ran
};

void Record(ClientUnderTest& c, Received& r, const std::string& event) {
    c.client->On(event, [&c, &r, event](const Json& payload) {
        r.names.push_back(event);
        r.payloads.push_back(payload);
        r.ids.push_back(c.client->Id());
    });
}

int Count(const Received& r, const std::string& event) {
    return static_cast<int>(std::count(r.names.begin(), r.names.end(), event));
}

TEST(GameServer, ConnectsWithASocketIdAndGetsTheOnlineCount) {
    std::string url = testsupport::FixtureServerUrl();
    ASSERT_FALSE(url.empty()) << "run through ctest so that the server fixture is up";
    ClientUnderTest c(FastOptions(url));
    Received r;
    Record(c, r, "onlineCount");
    ASSERT_TRUE(c.WaitChange("connected"));
    EXPECT_FALSE(c.client->Id().empty());
    ASSERT_TRUE(c.PollUntil([&] { return Count(r, "onlineCount") > 0; }));
    EXPECT_GE(net::GetInt(r.payloads[0], "c").value_or(0), 1);
    EXPECT_EQ(r.ids[0], c.client->Id());
}

TEST(GameServer, AnswersAnEventWithoutPayloadAndABadRequest) {
    ClientUnderTest c(FastOptions(testsupport::FixtureServerUrl()));
    Received r;
    Record(c, r, "roomLeave");
    Record(c, r, "notification");
    // Both are sent before the connection is up: kept, then sent after the connect answer (sent earlier,
    // the server would drop the connection).
    c.client->Emit("roomLeave");
    c.client->Emit("signup", kBadSignup);
    ASSERT_TRUE(c.PollUntil([&] { return Count(r, "roomLeave") == 1 && Count(r, "notification") == 1; }));
    const Json& left = r.payloads[std::find(r.names.begin(), r.names.end(), "roomLeave") - r.names.begin()];
    ASSERT_TRUE(net::HasString(left, "username"));
    EXPECT_EQ(*net::GetString(left, "username"), c.client->Id());
    const Json& note =
        r.payloads[std::find(r.names.begin(), r.names.end(), "notification") - r.names.begin()];
    EXPECT_TRUE(net::HasString(note, "msg"));
    EXPECT_EQ(c.changes, std::vector<std::string>{"connected " + c.client->Id()});
}

TEST(EchoServer, EventsKeepTheirExactTextBothWays) {
    testsupport::TestServerOptions options;
    options.script = "bench/net/echo-server.js";
    options.env = {{"ECHO_RAW", "1"}};
    testsupport::TestServer echo(options);
    ASSERT_TRUE(echo.Start()) << echo.Error();
    ClientUnderTest c(FastOptions(echo.Url()));
    Received r;
    Record(c, r, "raw");
    Record(c, r, "state");
    Record(c, r, "roomLeave");
    ASSERT_TRUE(c.WaitChange("connected"));

    Json state = Json::parse(R"({"z":"Çağrı Işık İğneada ⚽😀","a":5,"f":5.0,"n":-0.25,"e":1E-05,"big":1.5E+15,
                                 "list":[1,"2",null,true,{"k":"ş"}]})");
    c.client->Emit("state", state);
    c.client->Emit("roomLeave");
    ASSERT_TRUE(c.PollUntil(
        [&] { return Count(r, "raw") == 2 && Count(r, "state") == 1 && Count(r, "roomLeave") == 1; }));
    // What the server's parser read, byte for byte (its packet text lacks only our leading '4').
    std::vector<std::string> rawTexts;
    for (std::size_t i = 0; i < r.names.size(); ++i)
        if (r.names[i] == "raw") rawTexts.push_back(r.payloads[i].get<std::string>());
    EXPECT_EQ(
        rawTexts[0],
        R"(2["state",{"z":"Çağrı Işık İğneada ⚽😀","a":5,"f":5.0,"n":-0.25,"e":1e-05,"big":1.5e+15,"list":[1,"2",null,true,{"k":"ş"}]}])");
    EXPECT_EQ(rawTexts[1], R"(2["roomLeave"])");
    // And what came back: JavaScript writes 5.0 as 5, keys keep their order, text is untouched.
    const Json& back = r.payloads[std::find(r.names.begin(), r.names.end(), "state") - r.names.begin()];
    EXPECT_EQ(
        back.dump(),
        R"({"z":"Çağrı Işık İğneada ⚽😀","a":5,"f":5,"n":-0.25,"e":1e-05,"big":1500000000000000,"list":[1,"2",null,true,{"k":"ş"}]})");
    EXPECT_EQ(net::GetFloat(back, "f"), 5.0f);
    EXPECT_TRUE(
        r.payloads[std::find(r.names.begin(), r.names.end(), "roomLeave") - r.names.begin()].is_null());
}

TEST(GameServer, ReconnectsAfterARestartWithANewIdAndSendsKeptEmitsAfterTheConnectAnswer) {
    testsupport::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    ClientUnderTest c(FastOptions(server.Url()));
    Received r;
    Record(c, r, "notification");
    Record(c, r, "roomLeave");
    ASSERT_TRUE(c.WaitChange("connected"));
    std::string firstId = c.client->Id();

    server.Stop();
    ASSERT_TRUE(c.WaitChange("disconnected transport close retry"));
    c.client->Emit("signup", kBadSignup);  // kept while the server is down
    c.client->SetConnectPreamble("roomLeave", Json::object());
    ASSERT_TRUE(server.Restart()) << server.Error();
    ASSERT_TRUE(c.WaitChange("connected", 10s));
    EXPECT_FALSE(c.client->Id().empty());
    EXPECT_NE(c.client->Id(), firstId);
    ASSERT_TRUE(c.PollUntil([&] { return Count(r, "notification") == 1 && Count(r, "roomLeave") == 1; }));
    // The preamble went first: its answer came first, and under the new id.
    EXPECT_EQ(r.names, (std::vector<std::string>{"roomLeave", "notification"}));
    EXPECT_EQ(r.ids[0], c.client->Id());
    EXPECT_EQ(*net::GetString(r.payloads[0], "username"), c.client->Id());
}

TEST(GameServer, AFrozenServerIsDetectedAsDeadAndReconnectedAfterItResumes) {
    testsupport::TestServerOptions options;
    options.pingInterval = 300ms;
    options.pingTimeout = 400ms;  // room for a late ping on a loaded machine
    testsupport::TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    auto clientOptions = FastOptions(server.Url());
    clientOptions.openTimeout = 1s;  // attempts against the frozen process hang until this
    ClientUnderTest c(clientOptions);
    ASSERT_TRUE(c.WaitChange("connected"));
    std::string firstId = c.client->Id();
    // Several ping rounds pass without trouble.
    std::this_thread::sleep_for(1200ms);
    c.client->Poll();
    EXPECT_EQ(c.changes.size(), 1u) << c.LastChange();

    server.Pause();
    ASSERT_TRUE(c.WaitChange("disconnected ping timeout retry", 3s));
    server.Resume();
    ASSERT_TRUE(c.WaitChange("connected", 10s));
    EXPECT_NE(c.client->Id(), firstId);
}

TEST(GameServer, AFrameOverTheServerLimitIsRefusedAndTheConnectionKept) {
    testsupport::TestServerOptions options;
    options.env = {{"MAX_PAYLOAD_BYTES", "2048"}};
    testsupport::TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    ClientUnderTest c(FastOptions(server.Url()));
    Received r;
    Record(c, r, "notification");
    ASSERT_TRUE(c.WaitChange("connected"));
    c.client->Emit("signup", Json{{"namesurname", std::string(5000, 'x')}});
    c.client->Emit("signup", kBadSignup);
    ASSERT_TRUE(c.PollUntil([&] { return Count(r, "notification") == 1; }));
    std::this_thread::sleep_for(300ms);
    c.client->Poll();
    EXPECT_EQ(Count(r, "notification"), 1);
    EXPECT_EQ(c.changes.size(), 1u) << "the connection dropped: " << c.LastChange();
}

}  // namespace
}  // namespace nettest
