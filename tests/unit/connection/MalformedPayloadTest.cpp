// Every handler against payloads of the wrong shape: one log line, nothing changes, nothing escapes.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "ConnectionFixture.h"

namespace {

// Shapes every payload-reading handler must refuse.
const std::vector<std::string> kWrongShapes{"null", "42", R"("text")", "[]", "[{}]", "true", "{}"};

// Per event, payloads with a missing key or a value of the wrong kind (beyond the shapes above).
const std::map<std::string, std::vector<std::string>> kWrongFields{
    {"onlineCount", {R"({"c":"12"})", R"({"c":null})", R"({"c":1e300})", R"({"count":3})"}},
    {"signin",
     {R"({"data":"x"})", R"({"data":{}})", R"({"data":{"u":"a","pw":"b"}})",
      R"({"data":{"u":1,"pw":"b","dai":false}})", R"({"data":{"u":"a","pw":"b","dai":"no"}})"}},
    {"allLeagues", {R"({"data":{}})", R"({"data":[1]})", R"({"data":"x"})"}},
    {"allTeamLeagues", {R"({"data":[null]})"}},
    {"waitingFriends", {R"({"data":[{"id":"3","name":"v"}]})", R"({"data":[{"id":3}]})", R"({"data":[3]})"}},
    {"acceptedFriends",
     {R"({"data":[{"id":4,"n":"can","t":"-1","ti":-1,"l":25,"tl":-1}]})",
      R"({"data":[{"id":4,"n":"can","t":-1,"ti":-1,"l":25,"tl":-1,"s":1}]})"}},
    {"friendRequest", {R"({"id":5})", R"({"id":"5","name":"can"})", R"({"name":"can"})"}},
    {"friendAccepted", {R"({"data":{"id":5}})", R"({"data":[]})", R"({"id":5})"}},
    {"friendDeclined", {R"({"id":"3"})"}},
    {"friendRemove", {R"({"id":[4]})"}},
    {"friendUpdate", {R"({"id":4})", R"({"id":4,"status":"2"})"}},
    {"userLeagues", {R"({"data":[[]]})"}},
    {"teamShow", {R"({"data":[]})"}},
    {"teamAccept", {R"({"userID":5,"teamID":9})", R"({"userID":"5","teamID":9,"tl":1})"}},
    {"teamDecline", {R"({"userID":"15"})"}},
    {"teamBanishUser", {R"({"id":"44"})"}},
    {"teamDismiss", {R"({"waiting":3})"}},
    {"teamCreate",
     {R"({"data":{"id":9,"coin":4}})", R"({"data":{"id":"9","coin":4,"tl":1}})",
      R"({"data":{"id":9,"coin":4,"tl":1,"to":"12"}})"}},
    {"teamList", {R"({"data":{}})", R"({"data":[1,2]})"}},
    {"teamFind", {R"({"data":"K"})"}},
    {"teamLeagues", {R"({"data":null})"}},
    {"discSelect", {R"({"disc":7})"}},
    {"discBuy", {R"({"disc":"7"})", R"({"disc":7,"coin":9})", R"({"disc":"7","coin":"9"})"}},
    {"userInfo",
     {R"({"data":3})", R"({"data":{"id":4,"u":"can"}})",
      R"({"data":{"id":4,"u":"can","ns":"C D","c":"TR","l":6,"lm":"","wi":1,"lo":0,"wr":100,"ti":2}})",
      // about the user himself: a profile the friends screen could show, with a figure of the wrong kind
      R"({"data":{"id":12,"u":"ali","ns":"A V","c":"TR","l":6,"lm":"w,","wi":2,"lo":1,"wr":50,"ti":-1,"g":"4"}})",
      R"({"data":{"id":12,"u":"ali","ns":"A V","c":"TR","l":6,"lm":"w,","wi":2,"lo":1,"wr":50,"ti":-1,"lp":[6]}})"}},
    {"roomFound", {R"({"room":{}})", R"({"room":[],"team":"red"})", R"({"room":{},"team":1})"}},
    {"roomUpdate", {R"({"room":"room1"})"}},
    {"roomLeave",
     {R"({"username":"x"})", R"({"username":"x","room":[]})", R"({"username":"x","room":[1]})",
      R"({"username":5,"room":[{}]})"}},
    {"matchInvite", {R"({"id":"7","name":"v","rname":""})", R"({"id":7,"name":"v"})"}},
    {"matchInviteAccepted", {R"({"r":3})"}},
    {"notification", {R"({"msg":3})", R"({"message":"x"})"}},
    {"teamRequest", {R"({"waiting":["5"]})", R"({"waiting":"5,","to":"12"})"}},
    {"daily", {R"({"coin":"5"})", R"({"ticket":true})", R"({"coin":null,"ticket":4})"}},
    {"updateCoinAndTicket", {R"({"co":"5"})", R"({"co":5,"ti":"1"})", R"({"ti":null})"}},
};

// Handlers that read nothing of their payload; any payload is as good as none for them.
const std::vector<std::string> kPayloadNotRead{"signup",    "signout",      "teamBanish",
                                               "teamLeave", "trainingPlay", "trainingExit"};

}  // namespace

// Starts every test with something to lose: a signed-in user with a join request of his own, one
// accepted friend and a place on the red side of a waiting room. A handler that wrongly applied a
// payload would find state to change, so the comparison means something.
class MalformedPayloads : public ConnectionTest {
  protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        EnterMenu();
        SignIn(R"(,"to":12)");
        // This is the sound form of the entry. The same friend with "t" as a number or without "s"
        // is among the payloads to be refused.
        DeliverRaw("acceptedFriends",
                   R"({"data":[{"id":4,"n":"can","t":"-1","ti":-1,"l":25,"tl":-1,"s":1}]})");
        DeliverRaw("roomFound", R"({"room":{"n":"room1","s":"waiting"},"team":"red"})");
        // The setup events above may leave notices and sent messages of their own. Both are
        // emptied because the tests ask for none at all.
        notices->lines.clear();
        socket().ClearEmits();
    }
    // Joins the client state and the stored user name into one text, so a single comparison also
    // catches a change that reached only the preferences.
    std::string Snapshot() const { return ClientStateJson().dump() + StoredPrefs::GetString("username"); }
};

// Sends each bad payload alone, runs one frame and then looks at the log, the state, the notices,
// the sent messages and the scene.
TEST_F(MalformedPayloads, EveryReadingHandlerRefusesThemAndChangesNothing) {
    // When the number of handlers changes this stops the test, as a reminder to give the new event
    // its own bad payloads or to list it among those that read nothing.
    ASSERT_EQ(SocketManager::HandledEvents().size(), 39u);
    const std::string before = Snapshot();
    std::ostringstream log;
    // The handlers log through the default logger, so it is swapped for one that writes into
    // `log`, and the earlier one is kept to be put back.
    auto previous = spdlog::default_logger();
    auto logger =
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(log));
    // Only the message itself is printed, without time or level, so the search for the event name
    // below can match nothing but the message.
    logger->set_pattern("%v");
    spdlog::set_default_logger(logger);
    for (const std::string& event : SocketManager::HandledEvents()) {
        bool notRead =
            std::find(kPayloadNotRead.begin(), kPayloadNotRead.end(), event) != kPayloadNotRead.end();
        // These would act on every payload here. A "signout", for one, would remove the user
        // record and spoil the snapshot for the events after it.
        if (notRead) continue;
        std::vector<std::string> payloads = kWrongShapes;
        // Relies on "{}" being the last entry of kWrongShapes; a shape added after it would be
        // dropped in its place.
        if (event == "updateCoinAndTicket" || event == "daily") payloads.pop_back();  // {} is valid for them
        auto extra = kWrongFields.find(event);
        if (extra != kWrongFields.end())
            payloads.insert(payloads.end(), extra->second.begin(), extra->second.end());
        for (const std::string& payload : payloads) {
            // Null is sent as an event without any payload, the others as JSON text that the
            // socket must accept. Their refusal is then the handler's doing, not the parser's.
            if (payload == "null")
                socket().Inject(event);
            else
                ASSERT_TRUE(socket().InjectRaw(event, payload));
            // Empties the capture, so the count below covers this payload alone.
            log.str("");
            app->Frame(0.02f);
            std::string lines = log.str();
            // No line would mean a silent refusal, and two would mean that the same payload was
            // reported twice.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << event << " " << payload << ":\n"
                                                                       << lines;
            // The quotes make it the whole name: a line about "matchInviteAccepted" does not pass
            // for one about "matchInvite".
            EXPECT_NE(lines.find("\"" + event + "\""), std::string::npos) << lines;
            // Always compared with the state before the first payload, so even a small change
            // cannot build up unnoticed over the run.
            EXPECT_EQ(Snapshot(), before) << event << " " << payload;
            // The text after << is built only when the check fails, so front() is reached only
            // with at least one line present.
            EXPECT_TRUE(notices->lines.empty()) << event << " " << payload << ": " << notices->lines.front();
            EXPECT_TRUE(socket().Emits().empty()) << event << " " << payload;
            EXPECT_EQ(app->scenes().activeName(), "Menu");
            // After a failure the leftovers are removed, so the next payload is not blamed for
            // them.
            notices->lines.clear();
            socket().ClearEmits();
        }
    }
    // The capturing sink writes to a local stream, so the earlier logger must be back before that
    // stream is destroyed.
    spdlog::set_default_logger(previous);
    EXPECT_EQ(socket().HandlerFailures(), 0);
}

// A number, a list and an object each have the effect of an empty event. "signout" comes last
// because it removes the user record that the loop reads.
TEST_F(MalformedPayloads, HandlersThatReadNothingActTheSameWithAnyPayload) {
    for (const std::string& payload : {std::string("42"), std::string("[1]"), std::string(R"({"x":{}})")}) {
        ASSERT_TRUE(socket().InjectRaw("teamLeave", payload));
        app->Frame(0.02f);
        EXPECT_EQ(UserManager::user->at("t"), -1);
        ASSERT_TRUE(socket().InjectRaw("signup", payload));
        app->Frame(0.02f);
    }
    EXPECT_EQ(socket().HandlerFailures(), 0);
    ASSERT_TRUE(socket().InjectRaw("signout", "\"bye\""));
    app->Frame(0.02f);
    EXPECT_EQ(UserManager::user, nullptr);
}
