/*
 * Checks the daily reward screen, the adverts that pay for a doubled take, and the balances the
 * server answers with. The day in the user record picks the highlighted cell when the screen
 * opens. A plain take sends its claim directly, while a doubled one goes through the fake advert
 * service and is sent only after the test reports a finished advert. The tests share the fixture's
 * signed-in user, so the day is set before the screen is opened, and emits are cleared before a
 * second claim is compared.
 */
#include "EconomyFixture.h"
#include "economy/Daily.h"

using engine::GameObject;

namespace {
// Days count from 0 and the highlight must be the first child of its cell, so this depends on the
// order of children in the scene.
GameObject* Highlight(GameObject& daily, int day) {
    return daily.FindDeep("Days")->GetChild(day)->GetChild(0);
}
}  // namespace

TEST_F(EconomyTest, TodaysHighlightAloneShowsAndTurnsNinetyDegreesInASecond) {
    (*UserManager::user)["day"] = 2;
    GameObject& daily = Open(Menu::kDaily);
    for (int d = 0; d < 7; ++d) EXPECT_EQ(Highlight(daily, d)->activeSelf(), d == 2) << d;
    float before = Highlight(daily, 2)->localRotation;
    // The tolerance of one degree leaves room for the second being made of whole frames.
    RunFor(1.0);
    EXPECT_NEAR(Highlight(daily, 2)->localRotation - before, 90.0f, 1.0f);
}

TEST_F(EconomyTest, ADayThatNamesNoCellHighlightsNothing) {
    // -1 and 7 lie just outside the seven cells 0 to 6; the other two are a string and a null,
    // which must not be read as a day even where the text is a valid number.
    for (const char* day : {"-1", "7", "\"2\"", "null"}) {
        (*UserManager::user)["day"] = net::Json::parse(day);
        GameObject& daily = Open(Menu::kDaily);
        RunFor(0.1);
        for (int d = 0; d < 7; ++d) EXPECT_FALSE(Highlight(daily, d)->activeSelf()) << day << " " << d;
    }
}

TEST_F(EconomyTest, ThePlainTakeLeavesAtOnceTheDoubledOneOnlyAfterTheAdvertEnds) {
    Open(Menu::kDaily);
    ads->ready = {"rewardedVideo"};
    Click("Take2XBtn");
    EXPECT_EQ(ads->shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(CurrentScreen(), "Daily");
    EXPECT_TRUE(socket->Emits().empty());
    // A skipped advert leaves the screen open and sends nothing, so the same button can be pressed
    // again below.
    ads->End(ShowResult::Skipped);
    app->Frame(0.02f);
    EXPECT_EQ(CurrentScreen(), "Daily");
    EXPECT_TRUE(socket->Emits().empty());

    Click("Take2XBtn");
    ads->End(ShowResult::Finished);
    app->Frame(0.02f);
    EXPECT_EQ(socket->Emits(), std::vector<std::string>{R"(42["dailyTake",{"id":12,"day":1,"x2":true}])"});
    EXPECT_EQ(CurrentScreen(), "Main");

    Open(Menu::kDaily);
    // Drops the doubled claim sent above, so that the next comparison sees the plain one alone.
    socket->ClearEmits();
    Click("TakeBtn");
    app->Frame(0.02f);
    EXPECT_EQ(socket->Emits(), std::vector<std::string>{R"(42["dailyTake",{"id":12,"day":1,"x2":false}])"});
    EXPECT_EQ(CurrentScreen(), "Main");
}

TEST_F(EconomyTest, TheDoubledTakeDoesNothingWhileNoAdvertIsReady) {
    Open(Menu::kDaily);
    Click("Take2XBtn");
    app->Frame(0.02f);
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_TRUE(socket->Emits().empty());
    EXPECT_EQ(CurrentScreen(), "Daily");
    EXPECT_EQ(Find("Notification"), nullptr);
}

// Every end an advert can have, by placement and by what the rewarded one pays for: only a finished
// rewarded advert claims, and what it claims is what it was shown for.
TEST_F(EconomyTest, OnlyAFinishedRewardedAdvertClaimsAndItClaimsWhatItWasShownFor) {
    struct Case {
        std::string_view placement;
        ShowResult result;
        const char* type;
        std::vector<std::string> sent;
        bool home;
    } cases[] = {
        {"rewardedVideo", ShowResult::Finished, "freeTicket", {R"(42["earnTicket",{"myID":12}])"}, false},
        {"rewardedVideo",
         ShowResult::Finished,
         "daily",
         {R"(42["dailyTake",{"id":12,"day":1,"x2":true}])"},
         true},
        {"rewardedVideo", ShowResult::Finished, "somethingElse", {}, false},
        {"rewardedVideo", ShowResult::Skipped, "freeTicket", {}, false},
        {"rewardedVideo", ShowResult::Skipped, "daily", {}, false},
        {"rewardedVideo", ShowResult::Failed, "freeTicket", {}, false},
        {"rewardedVideo", ShowResult::Failed, "daily", {}, false},
        {"video", ShowResult::Finished, "daily", {}, false},
        {"video", ShowResult::Finished, "freeTicket", {}, false},
        {"video", ShowResult::Skipped, "daily", {}, false},
        {"video", ShowResult::Failed, "daily", {}, false},
    };
    // The manager's callbacks are called directly, without the fake service. The shop is opened
    // anew on each pass because the finished "daily" case leaves for Main.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + c.type + " " + std::to_string(int(c.result)));
        Open(Menu::kShop);
        socket->ClearEmits();
        AdsManager::Instance->rewardAdType = c.type;
        AdsManager::Instance->OnAdsDidFinish(c.placement, c.result);
        // The remaining callbacks follow the finish to show that they neither send anything nor
        // change the screen.
        AdsManager::Instance->OnAdsReady(c.placement);
        AdsManager::Instance->OnAdsDidStart(c.placement);
        AdsManager::Instance->OnAdsDidError("broken");
        app->Frame(0.02f);
        EXPECT_EQ(socket->Emits(), c.sent);
        EXPECT_EQ(CurrentScreen(), c.home ? "Main" : "Shop");
        EXPECT_EQ(AdsManager::Instance->rewardAdType, c.type);  // kept after use
    }
}

TEST_F(EconomyTest, TheDailyAnswerReplacesTheBalanceItNames) {
    struct Case {
        const char* payload;
        const char* co;
        const char* ti;
    } cases[] = {{R"({"coin": 1700})", "1700", "3"},
                 {R"({"ticket": 5})", "1700", "5"},
                 {R"({})", "1700", "5"},
                 {R"({"coin": "lots"})", "1700", "5"}};
    // The rows build on each other: 1700 coins from the first remain through the others, and the 5
    // tickets from the second remain after it. A balance that is not a number, "lots", is ignored.
    for (const Case& c : cases) {
        socket->InjectRaw("daily", c.payload);
        app->Frame(0.02f);
        EXPECT_EQ(TextOf("coinText").text, c.co) << c.payload;
        EXPECT_EQ(TextOf("ticketText").text, c.ti) << c.payload;
    }
}
