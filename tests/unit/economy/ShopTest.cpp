/*
 * Drives the shop and inventory screens through simulated button presses and injected server
 * messages, then checks what they show and what they send. Each test opens a screen first and only
 * then reads its Instance. Answers come in through Inject and are followed by a Frame before the
 * result is checked, because the handlers run inside the frame. The user's "bd" string, a
 * comma-separated list of owned discs, links the two screens: a "discBuy" answer extends it, and
 * the cells of both are shown from it.
 */
#include "EconomyFixture.h"
#include "economy/Inventory.h"
#include "economy/Shop.h"

using engine::GameObject;

namespace {
engine::Vec2 SizeOf(engine::Image* image) {
    return image->gameObject().rect.sizeDelta;
}
}  // namespace

// Each tab is pressed twice in a row because a size multiplied from its current value would pass
// the first press and fail the second: 276 x 1.2 = 331.2, but 331.2 x 1.2 = 397.44.
TEST_F(EconomyTest, TheChosenTabIsOnePointTwoTimesItsSizeAndNeverGrowsFurther) {
    GameObject& shop = Open(Menu::kShop);
    Shop& s = *Shop::Instance;
    auto expect = [&](int page) {
        // The order must match screens, since one index picks both the tab and the page it opens:
        // 0 discs, 1 coins, 2 tickets.
        engine::Image* tabs[3] = {s.discsImg.get(), s.coinsImg.get(), s.ticketsImg.get()};
        for (int i = 0; i < 3; ++i) {
            engine::Vec2 want = i == page ? engine::Vec2{331.2f, 124.8f} : engine::Vec2{276.0f, 104.0f};
            EXPECT_NEAR(SizeOf(tabs[i]).x, want.x, 0.01f) << "tab " << i << " with page " << page;
            EXPECT_NEAR(SizeOf(tabs[i]).y, want.y, 0.01f) << "tab " << i << " with page " << page;
            EXPECT_EQ(s.screens[i]->activeSelf(), i == page);
        }
    };
    expect(0);
    struct Step {
        const char* tab;
        int page;
    } steps[] = {{"DiscsBtn", 0},   {"DiscsBtn", 0},   {"CoinsBtn", 1}, {"CoinsBtn", 1},
                 {"TicketsBtn", 2}, {"TicketsBtn", 2}, {"DiscsBtn", 0}};
    for (const Step& step : steps) {
        Press(shop, step.tab);
        expect(step.page);
    }
}

TEST_F(EconomyTest, TheShopCarouselMovesOneCellAtATimeBetweenItsBounds) {
    GameObject& shop = Open(Menu::kShop);
    Shop& s = *Shop::Instance;
    GameObject& content = *s.discContent;
    ASSERT_EQ(content.children().size(), 12u);
    EXPECT_FALSE(s.leftBtn->activeSelf());  // the template's first state
    EXPECT_TRUE(s.rightBtn->activeSelf());
    // currentDisc runs from 4 to 12, so eight steps take it from the left bound to the right one.
    for (int i = 0; i < 8; ++i) Press(shop, "DiscRightBtn");
    EXPECT_EQ(s.currentDisc, 12);
    EXPECT_FALSE(s.rightBtn->activeSelf());
    EXPECT_TRUE(s.leftBtn->activeSelf());
    Press(shop, "DiscRightBtn");  // hidden, and past the end anyway
    s.DiscRightBtn();
    EXPECT_EQ(s.currentDisc, 12);
    // The move is animated, so the position is read only after it has had time to finish. Eight
    // cells of 369 units give x = -2952.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(content.rect.anchoredPosition.x, -8 * 369.0f);
    // Eight steps lead back from 12 to 4; the ninth must change nothing.
    for (int i = 0; i < 9; ++i) s.DiscLeftBtn();
    EXPECT_EQ(s.currentDisc, 4);
    EXPECT_FALSE(s.leftBtn->activeSelf());
    EXPECT_TRUE(s.rightBtn->activeSelf());
    RunFor(0.5);
    EXPECT_FLOAT_EQ(content.rect.anchoredPosition.x, 0.0f);
}

TEST_F(EconomyTest, BuyAndSelectAreSentWithoutChecksDiscAsTextUserAsNumber) {
    GameObject& shop = Open(Menu::kShop);
    UserManager::user->operator[]("co") = 0;
    // Owned markers for 0 and 4, buy controls elsewhere.
    for (int k = 0; k < 12; ++k) {
        // Cell k stands for disc k, and each cell shows either the marker or the buy button, never
        // both.
        bool owned = k == 0 || k == 4;
        EXPECT_EQ(CellPart(shop, k, "OwnedMarker"), owned) << k;
        EXPECT_EQ(CellPart(shop, k, "DiscBuyBtn"), !owned) << k;
    }
    Press(*shop.FindDeep("discContent")->GetChild(11), "DiscBuyBtn");  // no coins: sent all the same
    Shop::Instance->DiscBuyBtn(4);                                     // owned: sent all the same
    Shop::Instance->DiscSelectBtn(7);                                  // not owned: sent all the same
    // The exact text matters here: discID is a quoted string while myID is a bare number.
    EXPECT_EQ(socket->Emits(), (std::vector<std::string>{R"(42["discBuy",{"discID":"11","myID":12}])",
                                                         R"(42["discBuy",{"discID":"4","myID":12}])",
                                                         R"(42["discSelect",{"discID":"7","myID":12}])"}));
}

TEST_F(EconomyTest, TheBuyAnswerAndBalanceEventsRefreshTheOpenShopOnly) {
    // The purchase must reach the user's data even with no shop to refresh; the screen opened
    // afterwards then shows disc 2 as owned and 1400 coins.
    socket->Inject("discBuy", net::Json::parse(R"({"disc": "2", "coin": 1400})"));  // shop closed
    app->Frame(0.02f);
    EXPECT_EQ((*UserManager::user)["bd"], "0,4,2,");
    GameObject& shop = Open(Menu::kShop);
    EXPECT_TRUE(CellPart(shop, 2, "OwnedMarker"));
    EXPECT_EQ(TextOf("coinText").text, "1400");
    socket->Inject("discBuy", net::Json::parse(R"({"disc": "5", "coin": 1100})"));
    socket->Inject("updateCoinAndTicket", net::Json::parse(R"({"ti": 9})"));
    app->Frame(0.02f);
    EXPECT_TRUE(CellPart(shop, 5, "OwnedMarker"));
    EXPECT_FALSE(CellPart(shop, 5, "DiscBuyBtn"));
    EXPECT_EQ(Shop::Instance->coinText->text, "1100");
    EXPECT_EQ(Shop::Instance->ticketText->text, "9");
    // Balances the server got wrong show as none, never as a crash or a debt.
    struct Case {
        const char* payload;
        // Negative amounts become 0, huge ones stop at 999999999, and fractions are cut off, not
        // rounded.
        const char* coins;
    } cases[] = {{R"({"co": -50})", "0"}, {R"({"co": 1e30})", "999999999"}, {R"({"co": 12.9})", "12"}};
    for (const Case& c : cases) {
        socket->Inject("updateCoinAndTicket", net::Json::parse(c.payload));
        app->Frame(0.02f);
        EXPECT_EQ(Shop::Instance->coinText->text, c.coins) << c.payload;
    }
    // One bad field rejects the whole message: disc 3 is not added to the list either.
    socket->InjectRaw("discBuy", R"({"disc": 3, "coin": "many"})");  // wrong kinds: dropped
    app->Frame(0.02f);
    EXPECT_EQ((*UserManager::user)["bd"], "0,4,2,5,");
    // A disc the list holds already is not added again, however often the answer comes; a disc that is
    // no number would break the list and is dropped.
    for (const char* disc : {"5", "0", "2", "5,6", "x"})
        socket->Inject("discBuy", net::Json{{"disc", disc}, {"coin", 900}});
    app->Frame(0.02f);
    EXPECT_EQ((*UserManager::user)["bd"], "0,4,2,5,");
    // Refusing a repeated disc does not discard its balance, so the coins still change to 900.
    EXPECT_EQ(Shop::Instance->coinText->text, "900");
}

TEST_F(EconomyTest, APackSaysPurchasesAreNotAvailableAndSendsNothing) {
    GameObject& shop = Open(Menu::kShop);
    Press(shop, "CoinsBtn");
    Press(shop, "CoinPackBtn1");
    app->Frame(0.02f);
    GameObject* note = Find("Notification");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->FindDeep("NotificationText")->GetComponent<engine::Text>()->text,
              "SATIN ALMA BU SÜRÜMDE KULLANILAMIYOR");
    EXPECT_TRUE(socket->Emits().empty());
}

TEST_F(EconomyTest, TheFreeTicketButtonShowsTheRewardedAdvertOnlyWhenReady) {
    GameObject& shop = Open(Menu::kShop);
    Press(shop, "TicketsBtn");
    Press(shop, "EarnTicketBtn");
    EXPECT_TRUE(ads->shown.empty());  // nothing ready: nothing shown, nothing said
    EXPECT_EQ(Find("Notification"), nullptr);
    ads->ready = {"rewardedVideo"};
    Press(shop, "EarnTicketBtn");
    EXPECT_EQ(ads->shown, std::vector<std::string>{"rewardedVideo"});
    // The request for the ticket goes out once the advert has finished.
    ads->End(ShowResult::Finished);
    EXPECT_EQ(socket->Emits(), std::vector<std::string>{R"(42["earnTicket",{"myID":12}])"});
    EXPECT_EQ(CurrentScreen(), "Shop");
}

TEST_F(EconomyTest, TheInventoryShowsOnlyOwnedDiscsInDiscOrderAndSwapsTheMarkerOnTheAnswer) {
    struct Case {
        const char* bd;
        int total;
        std::vector<int> shown;
    } cases[] = {
        {"4,0,", 2, {0, 4}},
        {"x,0,99,-1,4,4,,", 2, {0, 4}},  // junk and repeats are left out
        {"", 0, {}},
        {"0,1,2,3,4,5,", 6, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bd);
        (*UserManager::user)["bd"] = c.bd;
        // The list is set before the screen opens, as opening is what fills the cells from it.
        GameObject& inv = Open(Menu::kInventory);
        Inventory& i = *Inventory::Instance;
        EXPECT_EQ(i.totalDiscs, c.total);
        // The content is only as wide as the owned discs: two give 738 units, none gives 0.
        EXPECT_FLOAT_EQ(i.discContent->rect.sizeDelta.x, c.total * 369.0f);
        for (int k = 0; k < 12; ++k) {
            bool shown = std::find(c.shown.begin(), c.shown.end(), k) != c.shown.end();
            // All twelve cells stay in place and the ones not owned are inactive, so a child's
            // index is still its disc number.
            EXPECT_EQ(i.discContent->GetChild(k)->activeSelf(), shown) << k;
        }
        EXPECT_FALSE(i.leftBtn->activeSelf());
        // Up to four discs need no scrolling. With six, two presses take currentDisc from 4 to 6,
        // where the right button hides.
        EXPECT_EQ(i.rightBtn->activeSelf(), c.total > 4);
        if (c.total == 6) {
            Press(inv, "DiscRightBtn");
            Press(inv, "DiscRightBtn");
            EXPECT_EQ(i.currentDisc, 6);
            EXPECT_FALSE(i.rightBtn->activeSelf());
        }
    }
    (*UserManager::user)["bd"] = "0,4,";
    GameObject& inv = Open(Menu::kInventory);
    EXPECT_TRUE(CellPart(inv, 4, "SelectedMarker"));
    EXPECT_FALSE(CellPart(inv, 4, "DiscSelectBtn"));
    EXPECT_FALSE(CellPart(inv, 0, "SelectedMarker"));
    // Clears earlier messages so that LastEmit can only return what this press sends.
    socket->ClearEmits();
    Press(*inv.FindDeep("discContent")->GetChild(0), "DiscSelectBtn");
    EXPECT_EQ(socket->LastEmit(), R"(42["discSelect",{"discID":"0","myID":12}])");
    // The test plays the server's part: after this answer disc 0 carries the marker and disc 4
    // gets its select button back.
    socket->Inject("discSelect", net::Json::parse(R"({"disc": "0"})"));
    app->Frame(0.02f);
    EXPECT_TRUE(CellPart(inv, 0, "SelectedMarker"));
    EXPECT_TRUE(CellPart(inv, 4, "DiscSelectBtn"));
    EXPECT_FALSE(CellPart(inv, 4, "SelectedMarker"));
}

TEST_F(EconomyTest, ClosingTheShopOrTheInventoryGoesHomeAfterThePressAnimation) {
    for (int id : {int(Menu::kShop), int(Menu::kInventory)}) {
        GameObject& screen = Open(id);
        RunFor(0.5);  // the carousel settles
        Press(screen, "CloseBtn");
        // The change of screen waits for the button's animation, so the old screen is still
        // current right after the press and gone 0.3 seconds later.
        EXPECT_NE(CurrentScreen(), "Main");
        RunFor(0.3);
        EXPECT_EQ(CurrentScreen(), "Main");
    }
}
