// The user record after a match: the request for the user's own profile, and its answer patching the
// record's match figures.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "ConnectionFixture.h"

namespace {

// A profile as "userInfo" carries it, `figures` (JSON text, from its first key on) after the user's id.
std::string ProfileAnswer(int id, const std::string& figures) {
    return R"({"data":{"id":)" + std::to_string(id) + R"(,"u":"ali","ns":"Ali Veli","c":"TR",)" + figures +
           "}}";
}

}  // namespace

class OwnRecord : public ConnectionTest {
  protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        EnterMenu();
        socket().SetConnected(true);
        SignIn();
        notices->lines.clear();
        socket().ClearEmits();
    }
};

TEST_F(OwnRecord, TheUsersOwnProfilePatchesTheFiguresKeyByKeyAndAnotherUsersChangesNothing) {
    const std::string before = UserManager::user->dump();

    // Someone else's profile, however it reads, is no news about the user.
    DeliverRaw("userInfo",
               ProfileAnswer(4, R"("l":3,"lm":"w,w,","wi":9,"lo":0,"wr":100,"ti":-1,"g":9,"dr":0,"lp":9)"));
    EXPECT_EQ(UserManager::user->dump(), before);
    EXPECT_TRUE(notices->lines.empty());

    // The user's own, with a team: every figure replaces its key where it stands; draws and league points,
    // which the sign-in record lacks, are added at the end. Nothing else of the record changes.
    DeliverRaw("userInfo",
               ProfileAnswer(12, R"("l":24,"lm":"l,w,l,","wi":1,"lo":2,"wr":33.3,"ti":4,"tn":"K",)"
                                 R"("tlm":"","tw":0,"tlo":0,"twr":0,"g":3,"dr":0,"lp":6)"));
    EXPECT_EQ(
        UserManager::user->dump(),
        R"({"id":12,"u":"ali","pw":"tok","ns":"Ali Veli","e":"a@b.c","c":"TR","dai":false,"co":1500,"ti":3,)"
        R"("d":"4","bd":"0,4,","lm":"l,w,l,","le":24,"w":1,"l":2,"g":3,"wr":33.3,"t":-1,"tl":-1,"tw":"",)"
        R"("day":0,"dr":0,"lp":6})");
    EXPECT_EQ(notices->lines, std::vector<std::string>{"OwnRecordChanged"});

    // A server that sends only the first keys: those are taken, the others stay as they were.
    notices->lines.clear();
    DeliverRaw("userInfo", ProfileAnswer(12, R"("l":23,"lm":"w,l,w,l,","wi":2,"lo":2,"wr":50,"ti":-1)"));
    const net::Json& user = *UserManager::user;
    EXPECT_EQ(user["le"], 23);
    EXPECT_EQ(user["lm"], "w,l,w,l,");
    EXPECT_EQ(user["w"], 2);
    EXPECT_EQ(user["wr"], 50);
    EXPECT_EQ(user["g"], 3);
    EXPECT_EQ(user["lp"], 6);
    EXPECT_EQ(notices->lines, std::vector<std::string>{"OwnRecordChanged"});
}

TEST_F(OwnRecord, AMalformedFigureOfTheUsersOwnProfileIsRefusedWholeWithOneLogLine) {
    const std::string before = UserManager::user->dump();
    std::ostringstream log;
    auto previous = spdlog::default_logger();
    auto logger =
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(log));
    logger->set_pattern("%v");
    spdlog::set_default_logger(logger);
    // Each is a profile the friends screen could show, only its added figures are wrong.
    const char* figures[] = {
        R"("l":24,"lm":"w,","wi":2,"lo":1,"wr":50,"ti":-1,"g":"3","dr":0,"lp":6)",
        R"("l":24,"lm":"w,","wi":2,"lo":1,"wr":50,"ti":-1,"g":3,"dr":null,"lp":6)",
        R"("l":24,"lm":"w,","wi":2,"lo":1,"wr":50,"ti":-1,"g":3,"dr":0,"lp":1e20)",
    };
    for (const char* f : figures) {
        log.str("");
        DeliverRaw("userInfo", ProfileAnswer(12, f));
        std::string lines = log.str();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << f << ":\n" << lines;
        EXPECT_NE(lines.find("\"userInfo\""), std::string::npos) << lines;
        EXPECT_EQ(UserManager::user->dump(), before) << f;
    }
    spdlog::set_default_logger(previous);
    EXPECT_TRUE(notices->lines.empty());
}

TEST_F(OwnRecord, TheRequestGoesOnlyOnAConnectionThatIsUpWithTheUserSignedIn) {
    SocketManager& sm = *SocketManager::Instance;
    sm.RequestOwnRecord();
    EXPECT_EQ(socket().Emits(), std::vector<std::string>{R"(42["userInfo",{"userID":"12"}])"});

    // Down: the sign-in that goes first on the new connection brings the whole record, so nothing is kept.
    socket().ClearEmits();
    socket().InjectDisconnect();
    app->Frame(0.02f);
    sm.RequestOwnRecord();
    EXPECT_TRUE(socket().Emits().empty());
    // Back, the sign-in sent again and not answered yet: a request now could reach a server that does not
    // know the user yet.
    socket().InjectConnect("me2");
    app->Frame(0.02f);
    sm.RequestOwnRecord();
    EXPECT_EQ(socket().Emits(), std::vector<std::string>{socket().Preamble()}) << "the sign-in alone";
    SignIn();
    sm.RequestOwnRecord();
    EXPECT_EQ(socket().LastEmit(), R"(42["userInfo",{"userID":"12"}])");

    // Signed out: nothing.
    DeliverRaw("signout", "{}");
    socket().ClearEmits();
    sm.RequestOwnRecord();
    EXPECT_TRUE(socket().Emits().empty());
}
