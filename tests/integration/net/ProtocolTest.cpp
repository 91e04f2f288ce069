// The client against a scripted WebSocket peer: the protocol's corner cases that the real server does not
// produce on demand (garbage, silence, 41, refusals, incompatible answers, time-outs, shutdown races).

#include <gtest/gtest.h>

#include "ClientHarness.h"
#include "ScriptedPeer.h"

namespace nettest {
namespace {

using net::Json;

// Reads the steady clock, so wall-clock changes don't disturb the limits. The cast drops
// fractions: 299.9 ms counts as 299, which matters for the lower bounds checked below.
long MillisSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

// Follows one client over three connections, s1 to s3. The peer reads frames strictly in order, so
// each Receive proves both what was sent and that nothing came before it.
TEST(Protocol, HoldsEmitsUntilTheConnectAnswerThenSendsThePreambleAndThemInOrder) {
    ScriptedPeer peer;
    auto options = FastOptions(peer.Url());
    // Keeps the client idle until Start(), so the first emits and the preamble are all in place
    // before any connection exists.
    options.autoConnect = false;
    ClientUnderTest c(options);
    EXPECT_EQ(c.client->Id(), "");
    EXPECT_FALSE(c.client->IsConnected());
    c.client->Emit("first", Json{{"n", 1}});
    c.client->Emit("connect", Json::object());  // reserved: refused, never sent
    c.client->Emit("second");
    // Set after "first" and "second" were emitted, yet expected ahead of them on the wire: the
    // preamble's place does not depend on when it was set.
    c.client->SetConnectPreamble("signin", Json{{"username", "u"}, {"password", "p"}});
    c.client->Start();

    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(peer.Target(), "/socket.io/?EIO=4&transport=websocket");
    peer.SendOpen();
    EXPECT_EQ(peer.Receive(), "40");
    c.client->Emit("third", Json{{"ş", "ğ"}});
    EXPECT_EQ(peer.Receive(300ms), std::nullopt) << "nothing may precede the connect answer";
    peer.Send(R"(40{"sid":"s1"})");
    EXPECT_EQ(peer.Receive(), R"(42["signin",{"username":"u","password":"p"}])");
    EXPECT_EQ(peer.Receive(), R"(42["first",{"n":1}])");
    EXPECT_EQ(peer.Receive(), R"(42["second"])");
    EXPECT_EQ(peer.Receive(), R"(42["third",{"ş":"ğ"}])");
    ASSERT_TRUE(c.WaitChange("connected s1"));
    EXPECT_EQ(c.client->Id(), "s1");
    EXPECT_TRUE(c.client->IsConnected());

    // Emits while disconnected are kept too, and follow the preamble on the next connection.
    peer.Drop();
    ASSERT_TRUE(c.WaitChange("disconnected transport close retry"));
    EXPECT_EQ(c.client->Id(), "");
    c.client->Emit("whileDown", Json{{"k", 2}});
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("s2"));
    EXPECT_EQ(peer.Receive(), R"(42["signin",{"username":"u","password":"p"}])");
    EXPECT_EQ(peer.Receive(), R"(42["whileDown",{"k":2}])");
    ASSERT_TRUE(c.WaitChange("connected s2"));
    // Cleared before the drop, so the join as s3 has nothing to replay. A preamble still in place
    // would arrive ahead of "afterClear" and fail the last check.
    c.client->ClearConnectPreamble();
    peer.Drop();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("s3"));
    c.client->Emit("afterClear");
    EXPECT_EQ(peer.Receive(), R"(42["afterClear"])");
}

TEST(Protocol, AnswersEveryPingWithAPongAndNeverPings) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    ASSERT_TRUE(peer.Accept());
    // An interval of 100 ms and a time-out of 1000 ms. The quiet 400 ms at the end then span four
    // intervals, but stay below the 1100 ms after which the client would give the server up.
    ASSERT_TRUE(peer.Join("s1", 100, 1000));
    for (const char* ping : {"2", "2probe", "2"}) {
        peer.Send(ping);
        // ping + 1 skips the leading "2", so "2probe" must be answered with "3probe" and "2" with
        // a bare "3". Poll() is not called in this test, so the pongs can't depend on it.
        EXPECT_EQ(peer.Receive(), std::string("3") + (ping + 1));
    }
    // No ping of its own, even with a short interval announced.
    EXPECT_EQ(peer.Receive(400ms), std::nullopt);
}

TEST(Protocol, DetectsASilentServerDespiteOwnTrafficAndReconnects) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    ASSERT_TRUE(peer.Accept());
    // 200 ms interval plus 100 ms time-out: the client may declare the server dead 300 ms after
    // the last ping.
    ASSERT_TRUE(peer.Join("s1", 200, 100));
    ASSERT_TRUE(c.WaitChange("connected s1"));
    // Pings keep it alive well past one interval + timeout.
    auto lastPing = std::chrono::steady_clock::now();
    // Five rounds of 150 ms make about 750 ms, more than twice the 300 ms limit, while each single
    // gap stays at half of it.
    for (int i = 0; i < 5; ++i) {
        peer.Send("2");
        lastPing = std::chrono::steady_clock::now();
        EXPECT_EQ(peer.Receive(), "3");
        c.client->Poll();
        std::this_thread::sleep_for(150ms);
    }
    EXPECT_TRUE(c.client->IsConnected());
    // Then only other traffic: outgoing emits and inbound events must not count as signs of life.
    bool dead = c.PollUntil(
        [&] {
            c.client->Emit("tick");
            peer.Send(R"(42["news",{}])");
            // Takes the client's emits off the peer's queue and paces the loop, at up to 10 ms a
            // turn.
            peer.Receive(10ms);
            return !c.client->IsConnected();
        },
        2s);
    ASSERT_TRUE(dead);
    EXPECT_EQ(c.changes.back(), "disconnected ping timeout retry");
    // 280 and not 300, because lastPing is read after Send returns, when the client may already
    // have received the ping and restarted its own count.
    EXPECT_GE(MillisSince(lastPing), 280) << "declared dead before pingInterval + pingTimeout";
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("s2"));
    ASSERT_TRUE(c.WaitChange("connected s2"));
    EXPECT_EQ(c.client->Id(), "s2");
}

TEST(Protocol, ServerDisconnectEndsTheSessionWithoutReconnecting) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("s1"));
    ASSERT_TRUE(c.WaitChange("connected"));
    peer.Send("41");
    ASSERT_TRUE(c.WaitChange("disconnected io server disconnect final"));
    EXPECT_FALSE(c.client->IsConnected());
    // FastOptions caps the reconnection delay at 200 ms, so a retry would show well within 700 ms.
    EXPECT_FALSE(peer.Accept(700ms)) << "reconnected after 41";
}

// A refusal of the very first connect is final. The next test shows the other case, where a
// session had already existed.
TEST(Protocol, RefusedConnectIsReportedAndNotRetried) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    ASSERT_TRUE(peer.Accept());
    peer.SendOpen();
    ASSERT_EQ(peer.Receive(), "40");
    peer.Send(R"(44{"message":"not authorized","data":{"code":7}})");
    ASSERT_TRUE(c.WaitChange("error refused: not authorized final"));
    EXPECT_FALSE(peer.Accept(700ms)) << "retried a refused connect";
}

// A session the server refuses after it began is lost like any other: the client says so at once, and
// tries again with the backoff, also while the server goes on refusing the new connects.
TEST(Protocol, ARefusalInTheMiddleOfASessionIsALostConnectionThatIsTriedAgain) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("s1"));
    ASSERT_TRUE(c.WaitChange("connected"));
    peer.Send(R"(44{"message":"session refused"})");
    // Reported as a lost connection, not as an "error" line, because the session was already up
    // when the 44 came.
    ASSERT_TRUE(c.WaitChange("disconnected connect error retry"));
    EXPECT_FALSE(c.client->IsConnected());
    EXPECT_EQ(c.client->Id(), "");
    ASSERT_TRUE(peer.Accept()) << "no new attempt after the refusal";
    peer.SendOpen();
    ASSERT_EQ(peer.Receive(), "40");
    peer.Send(R"(44{"message":"still refused"})");
    // The same kind of answer that is final on a first connect ends in "retry" here, since this
    // client has had a session before.
    ASSERT_TRUE(c.WaitChange("error refused: still refused retry"));
    ASSERT_TRUE(peer.Accept()) << "a refused reconnect was not tried again";
    ASSERT_TRUE(peer.Join("s2"));
    ASSERT_TRUE(c.WaitChange("connected"));
    EXPECT_TRUE(c.client->IsConnected());
}

// Frames the client will not read cost only themselves: nested too deep, the event is dropped; a lone
// surrogate reads as U+FFFD. The connection goes on either way.
TEST(Protocol, ATooDeepEventIsDroppedAndALoneSurrogateReadAsReplacementOnTheSameConnection) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    std::vector<std::string> names;
    c.client->On("ok", [&](const Json& p) { names.push_back(p.value("n", "")); });
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("s1"));
    ASSERT_TRUE(c.WaitChange("connected"));
    // 60000 nested arrays around nothing. The event also carries "n":"deep", so if it were
    // delivered its name would turn up in the list compared below.
    peer.Send(R"(42["ok",{"a":)" + std::string(60000, '[') + std::string(60000, ']') + R"(,"n":"deep"}])");
    peer.Send(R"(42["ok",{"n":"Ali\ud800Veli"}])");
    peer.Send(R"(42["ok",{"n":"after"}])");
    ASSERT_TRUE(c.PollUntil([&] { return names.size() == 2; }));
    EXPECT_EQ(names, (std::vector<std::string>{"Ali\xEF\xBF\xBDVeli", "after"}));
    EXPECT_TRUE(c.client->IsConnected());
    EXPECT_EQ(c.client->Id(), "s1") << "the connection was dropped";
}

TEST(Protocol, MalformedFramesCloseWithParseErrorAndTheClientReconnects) {
    // Each entry costs one connection: unknown or missing packet types, then events whose payload
    // is absent, not an array, empty, without a string name, cut short or followed by extra text.
    const char* garbage[] = {
        "x", "", "9", "4", "4x", "42", "42{}", "42[1]", "42[]", R"(42["cut")", R"(42["a"] junk)"};
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    int delivered = 0;
    c.client->On("ok", [&](const Json&) { ++delivered; });
    int round = 0;
    for (const char* frame : garbage) {
        ASSERT_TRUE(peer.Accept()) << frame;
        std::string sid = std::to_string(++round);  // (operator+ on a literal trips a GCC 12 -O3 warning)
        ASSERT_TRUE(peer.Join(sid));
        // A good event goes directly ahead of the bad frame. Its handler must have run by the time
        // the disconnect is reported, so after round n the count is n.
        peer.Send(R"(42["ok"])");
        peer.Send(frame);
        ASSERT_TRUE(c.WaitChange("disconnected parse error retry")) << '"' << frame << '"';
        EXPECT_EQ(delivered, round) << "the event before the bad frame was lost";
    }
    // Binary frames and attachments are ignored without dropping the connection.
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("last"));
    // The length is given because the data starts with a zero byte; built from the literal alone,
    // the string would be empty.
    peer.SendBinary(std::string("\x00\x01\x02", 3));
    peer.Send(R"(451-["file",{"_placeholder":true,"num":0}])");
    peer.Send(R"(42["ok"])");
    ASSERT_TRUE(c.PollUntil([&] { return delivered == round + 1; }));
    EXPECT_TRUE(c.client->IsConnected());
}

TEST(Protocol, IncompatibleServersAreReportedAsSuch) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPeer&)> play;
        bool retried;  // a broken stream before the open packet might also be a server dying: retried
    };
    const Case cases[] = {
        {"HTTP text after the upgrade",
         [](ScriptedPeer& p) {
             // The peer has already accepted the WebSocket, so the client expects frames here and
             // gets plain text instead.
             p.WriteRaw("HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\n\r\n{\"code\":5}");
             p.Drop();
         },
         true},
        {"connect answer without sid",
         [](ScriptedPeer& p) {
             p.SendOpen();
             // Takes the client's "40" first, so that the bare "40" is sent as the answer to it.
             p.Receive();
             p.Send("40");
         },
         false},
        {"no open packet first", [](ScriptedPeer& p) { p.Send(R"(42["hello"])"); }, false},
    };
    for (const auto& test : cases) {
        ScriptedPeer peer;
        ClientUnderTest c(FastOptions(peer.Url()));
        ASSERT_TRUE(peer.Accept()) << test.name;
        test.play(peer);
        ASSERT_TRUE(c.WaitChange("error incompatible server")) << test.name << ": " << c.LastChange();
        // "retry" and "final" both have five letters, so the same cut yields either ending.
        EXPECT_EQ(c.LastChange().substr(c.LastChange().size() - 5), test.retried ? "retry" : "final")
            << test.name;
        EXPECT_EQ(peer.Accept(400ms), test.retried) << test.name;
    }
}

TEST(Protocol, RefusesToSendAFrameOverTheServerLimitAndSendsTheNext) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    ASSERT_TRUE(peer.Accept());
    // The last argument is the announced limit of 100 bytes. The "big" frame comes to 221 bytes
    // and "small" to 19, so only the second may go out.
    ASSERT_TRUE(peer.Join("s1", 25000, 20000, 100));
    c.client->Emit("big", Json{{"text", std::string(200, 'x')}});
    c.client->Emit("small", Json{{"n", 1}});
    EXPECT_EQ(peer.Receive(), R"(42["small",{"n":1}])");
    ASSERT_TRUE(c.PollUntil([&] { return c.client->IsConnected(); }));
}

TEST(Protocol, ConnectFailuresAreRetriedWithBackoff) {
    {  // a server that accepts the WebSocket but never opens the session
        ScriptedPeer peer;
        auto options = FastOptions(peer.Url());
        options.openTimeout = 300ms;
        ClientUnderTest c(options);
        ASSERT_TRUE(peer.Accept());
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(c.WaitChange("error timeout retry"));
        // The client's 300 ms may have started before Accept returned and the clock was read,
        // hence the lower bound of 250.
        EXPECT_GE(MillisSince(start), 250);
        ASSERT_TRUE(peer.Accept()) << "no new attempt after the time-out";
        ASSERT_TRUE(peer.Join("late"));
        ASSERT_TRUE(c.WaitChange("connected late"));
    }
    {  // nobody listening
        ScriptedPeer peer;
        peer.StopListening();
        ClientUnderTest c(FastOptions(peer.Url()));
        ASSERT_TRUE(c.WaitChange("error"));
        // WaitChange goes on after its last match, so this needs a second, separate failure and
        // proves that a retry took place.
        ASSERT_TRUE(c.WaitChange("error"));
        EXPECT_NE(c.changes.front().find("retry"), std::string::npos) << c.changes.front();
    }
}

TEST(Protocol, HandlersRunInOrderWithTheIdTheirEventArrivedUnder) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    std::vector<std::string> seen;
    c.client->On("a", [&](const Json& p) { seen.push_back("a " + p.dump() + " @" + c.client->Id()); });
    c.client->On("b", [&](const Json& p) { seen.push_back("b " + p.dump() + " @" + c.client->Id()); });
    // The exception must stay inside Poll(): the events after this one are still expected in the
    // list.
    c.client->On("boom", [&](const Json&) { throw std::runtime_error("bug in a handler"); });
    c.client->On("gone", [&](const Json&) { seen.push_back("gone"); });
    c.client->Off("gone");
    c.client->On("replace", [&](const Json&) { seen.push_back("old"); });
    c.client->On("replace", [&](const Json&) {
        seen.push_back("new");
        c.client->Off("replace");  // removing itself while running is fine
    });

    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("first"));
    // The expected dump keeps "z" before "a" and 5 apart from 5.0; only the exponent's spelling
    // changes, from 1E-05 to 1e-05.
    peer.Send(R"(42["a",{"z":1,"a":[5,5.0,-0.25,1E-05]}])");
    peer.Send(R"(42["boom",{}])");
    peer.Send(R"(42["unknown",{}])");
    peer.Send(R"(42["gone"])");
    peer.Send(R"(42["b"])");
    // A handler gets the first argument only, so "second" is dropped; the event before it, with no
    // argument, arrives as null.
    peer.Send(R"(42["b","first","second"])");
    peer.Send(R"(42["replace"])");
    // The handler removed itself during the previous event, so this one finds none and "new"
    // appears just once.
    peer.Send(R"(42["replace"])");
    EXPECT_EQ(peer.Receive(200ms), std::nullopt);  // let everything arrive before the next connection
    peer.Drop();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("second"));
    peer.Send(R"(42["a",{"t":"Türkçe ⚽"}])");
    // Nothing is polled until all of it has arrived, so one Poll sees both connections.
    std::this_thread::sleep_for(300ms);
    c.client->Poll();
    EXPECT_EQ(seen,
              (std::vector<std::string>{R"(a {"z":1,"a":[5,5.0,-0.25,1e-05]} @first)", "b null @first",
                                        R"(b "first" @first)", "new", R"(a {"t":"Türkçe ⚽"} @second)"}));
    EXPECT_EQ(c.changes, (std::vector<std::string>{"connected first", "disconnected transport close retry",
                                                   "connected second"}));
}

TEST(Protocol, ShutsDownQuicklyFromAnyState) {
    {  // connecting: the TCP connection is accepted by the kernel but nobody answers the upgrade
        ScriptedPeer peer;
        auto c = std::make_unique<ClientUnderTest>(FastOptions(peer.Url()));
        std::this_thread::sleep_for(100ms);
        auto start = std::chrono::steady_clock::now();
        c.reset();
        // Far below the 2 s openTimeout, so destruction has to break off the pending attempt
        // instead of waiting for it to run out.
        EXPECT_LT(MillisSince(start), 200) << "while connecting";
    }
    {  // waiting out a long backoff
        ScriptedPeer peer;
        peer.StopListening();
        auto options = FastOptions(peer.Url());
        // With a 10 s delay, finishing in under 200 ms is possible only if the wait itself can be
        // interrupted.
        options.reconnectionDelay = 10s;
        options.reconnectionDelayMax = 10s;
        auto c = std::make_unique<ClientUnderTest>(options);
        ASSERT_TRUE(c->WaitChange("error"));
        auto start = std::chrono::steady_clock::now();
        c.reset();
        EXPECT_LT(MillisSince(start), 200) << "during a backoff wait";
    }
    {  // connected: queued emits flushed, 41, close; a peer that never answers the close is waited for
       // at most closeTimeout
        ScriptedPeer peer;
        auto c = std::make_unique<ClientUnderTest>(FastOptions(peer.Url()));
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(peer.Join("s1"));
        ASSERT_TRUE(c->WaitChange("connected"));
        c->client->Emit("last", Json{{"bye", true}});
        auto start = std::chrono::steady_clock::now();
        c.reset();
        // The 300 ms closeTimeout plus room for a slow machine.
        EXPECT_LT(MillisSince(start), 600) << "connected to a peer that does not answer the close";
        EXPECT_EQ(peer.Receive(), R"(42["last",{"bye":true}])");
        EXPECT_EQ(peer.Receive(), "41");
    }
}

TEST(Protocol, AHandlerMayCloseOrDestroyTheClient) {
    ScriptedPeer peer;
    ClientUnderTest c(FastOptions(peer.Url()));
    std::vector<std::string> seen;
    c.client->On("close", [&](const Json&) {
        seen.push_back("close");
        // Called from within Poll(), with "after" possibly queued already. Closing discards what
        // has not been delivered, so "after" must not show up.
        c.client->Close();
    });
    c.client->On("after", [&](const Json&) { seen.push_back("after"); });
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("s1"));
    peer.Send(R"(42["close"])");
    peer.Send(R"(42["after"])");
    ASSERT_TRUE(c.WaitChange("disconnected io client disconnect final"));
    EXPECT_EQ(seen, std::vector<std::string>{"close"});
    EXPECT_EQ(peer.Receive(), "41");
    EXPECT_FALSE(peer.Accept(400ms)) << "reconnected after a user close";

    // Start() opens a new session; a handler that destroys the client ends Poll cleanly.
    c.client->Start();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.Join("s2"));
    ASSERT_TRUE(c.WaitChange("connected s2"));
    c.client->On("destroy", [&](const Json&) {
        // Recorded before the reset, because destroying the client may also destroy this handler
        // together with its captures.
        seen.push_back("destroy");
        c.client.reset();
    });
    peer.Send(R"(42["destroy"])");
    peer.Send(R"(42["after"])");
    std::this_thread::sleep_for(200ms);
    // One direct call with both events already waiting: Poll() must notice that its own object is
    // gone and return without delivering "after".
    c.client->Poll();
    EXPECT_EQ(c.client, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"close", "destroy"}));
}

}  // namespace
}  // namespace nettest
