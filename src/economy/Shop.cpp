/*
 * Runs a screen of three tabbed pages, one of them a carousel of discs. Awake looks up the named
 * children once into handles, binds the buttons and shows page 0; from then on presses drive
 * everything. Tab presses go through ShowScreen, which switches pages, restyles the tabs and
 * refreshes the disc cells, while arrow presses go to the carousel. Balances and owned discs are
 * read from the shared UserManager::user, and purchases are requests through SocketManager that
 * change nothing here.
 */
#include "Shop.h"

#include <spdlog/spdlog.h>

#include "AdsManager.h"
#include "EconomyScreens.h"
#include "connection/ClientNotices.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Notice.h"
#include "engine/PropertyReader.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"

using engine::GameObject;

Shop* Shop::Instance = nullptr;

namespace {
// The index is the page id that ShowScreen takes, and its tab array must keep the same order.
constexpr const char* kPages[3] = {"DiscsScreen", "CoinsScreen", "TicketsScreen"};
constexpr const char* kPackButtons[] = {"CoinPackBtn0", "CoinPackBtn1", "CoinPackBtn2", "TicketPackBtn0",
                                        "TicketPackBtn1"};
}  // namespace

void Shop::Awake() {
    // A screen being replaced in this same frame is marked for destruction but not gone yet: it is not live.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    // The order matters: WireButtons and ShowScreen use discContent and the tab images, which are
    // empty until FindElements has run.
    FindElements();
    WireButtons();
    currentDisc = DiscCarousel::kWindowCells;
    carousel_.Reset();
    SetCoinAndTicket();
    ShowScreen(0);
    // A balance change is drawn only while this screen is showing.
    engine::Notice<CoinsAndTicketsChanged>::Subscribe(*this, [this](const CoinsAndTicketsChanged&) {
        if (Menu::ScreenShowing("Shop")) SetCoinAndTicket();
    });
}

void Shop::OnDestroy() {
    // When a replacement has already taken Instance, the old screen's later end must not clear it.
    if (Instance == this) Instance = nullptr;
}

void Shop::FindElements() {
    GameObject& root = gameObject();
    auto text = [&](const char* name) {
        // A missing object or component gives an empty handle, which is why the handles are tested
        // before use.
        GameObject* o = root.FindDeep(name);
        return engine::HandleOf(o ? o->GetComponent<engine::Text>() : nullptr);
    };
    auto image = [&](const char* name) {
        GameObject* o = root.FindDeep(name);
        return engine::HandleOf(o ? o->GetComponent<engine::Image>() : nullptr);
    };
    auto object = [&](const char* name) {
        GameObject* o = root.FindDeep(name);
        return o ? o->handle() : engine::Handle<GameObject>();
    };
    coinText = text("coinText");
    ticketText = text("ticketText");
    discsImg = image("DiscsBtn");
    coinsImg = image("CoinsBtn");
    ticketsImg = image("TicketsBtn");
    for (int i = 0; i < 3; ++i) screens[i] = object(kPages[i]);
    discContent = object("discContent");
    leftBtn = object("DiscLeftBtn");
    rightBtn = object("DiscRightBtn");
    carousel_.content = discContent;
    carousel_.leftBtn = leftBtn;
    carousel_.rightBtn = rightBtn;
    // DiscCount reads discContent, so this has to follow its lookup; without that object the
    // carousel gets 0 cells.
    carousel_.cells = DiscCount();
}

int Shop::DiscCount() const {
    return discContent ? static_cast<int>(discContent->children().size()) : 0;
}

void Shop::WireButtons() {
    GameObject& root = gameObject();
    // The callbacks hold a handle instead of a bare this, and test it at each press before calling
    // into the shop.
    auto self = HandleTo(this);
    auto wire = [&](const char* name, void (Shop::*action)()) {
        economy::Bind(root.FindDeep(name), [self, action] {
            if (self) (self.get()->*action)();
        });
    };
    wire("DiscsBtn", &Shop::DiscsBtn);
    wire("CoinsBtn", &Shop::CoinsBtn);
    wire("TicketsBtn", &Shop::TicketsBtn);
    wire("DiscLeftBtn", &Shop::DiscLeftBtn);
    wire("DiscRightBtn", &Shop::DiscRightBtn);
    wire("EarnTicketBtn", &Shop::EarnTicketBtn);
    for (const char* pack : kPackButtons) wire(pack, &Shop::PackBtn);
    if (GameObject* close = root.FindDeep("CloseBtn"))
        economy::Bind(close, [self, h = close->handle()] {
            if (self && h) self->CloseBtn(*h);
        });
    // Cell k's buy control buys disc k.
    for (int k = 0; k < DiscCount(); ++k) {
        GameObject* buy = discContent->GetChild(k)->FindDeep("DiscBuyBtn");
        // k is captured by value, so each button keeps its own cell number after the loop moves
        // on.
        if (!economy::Bind(buy, [self, k] {
                if (self) self->DiscBuyBtn(k);
            }))
            spdlog::warn("shop: disc cell {} has no buy control", k);
    }
}

void Shop::Update() {
    // Escape takes the same path as a press on the button, including its animation check.
    if (!engine::App::Get().input().GetKeyDown(engine::Key::Escape)) return;
    if (GameObject* close = gameObject().FindDeep("CloseBtn")) CloseBtn(*close);
}

void Shop::SetCoinAndTicket() {
    const net::Json* user = UserManager::user.get();
    // With no user the texts keep what they last showed.
    if (!user) return;
    if (coinText) coinText->text = economy::BalanceText(*user, "co");
    if (ticketText) ticketText->text = economy::BalanceText(*user, "ti");
}

void Shop::ShowScreen(int id) {
    // An id outside 0 to 2 leaves the current page and tabs as they are.
    if (id < 0 || id > 2) return;
    shownPage_ = id;
    for (int i = 0; i < 3; ++i)
        if (screens[i]) screens[i]->SetActive(i == id);
    engine::Image* tabs[3] = {discsImg.get(), coinsImg.get(), ticketsImg.get()};
    for (int i = 0; i < 3; ++i) {
        engine::Image* tab = tabs[i];
        if (!tab) continue;
        engine::Vec2& size = tab->gameObject().rect.sizeDelta;
        if (i == id) {
            // The chosen tab grows from its current size, so 276 by 104 becomes 331.2 by 124.8.
            // Showing the same page twice in a row would enlarge it again, which the checks in the
            // tab handlers prevent.
            size = {size.x * kChosenTabScale, size.y * kChosenTabScale};
            if (tabActiveSprite) tab->sprite = tabActiveSprite;
        } else {
            // Tabs not chosen get the fixed size back, which undoes the enlargement of the one
            // chosen before.
            size = {kTabWidth, kTabHeight};
            if (tabSprite) tab->sprite = tabSprite;
        }
    }
    // Ownership is read again each time the disc page is shown, Awake's first showing included.
    if (id == 0) SetDiscs();
}

// Each cell shows either its marker or its buy button. If OwnedDiscs returns 0 and 2 for four
// cells, cells 0 and 2 show the marker and cells 1 and 3 the button.
void Shop::SetDiscs() {
    const net::Json* user = UserManager::user.get();
    if (!user || !discContent) return;
    const std::string* bd = net::GetString(*user, "bd");
    std::vector<int> owned = economy::OwnedDiscs(bd ? *bd : std::string_view(), DiscCount());
    for (int k = 0; k < DiscCount(); ++k) {
        GameObject* cell = discContent->GetChild(k);
        bool mine = std::find(owned.begin(), owned.end(), k) != owned.end();
        if (GameObject* marker = cell->FindDeep("OwnedMarker")) marker->SetActive(mine);
        if (GameObject* buy = cell->FindDeep("DiscBuyBtn")) buy->SetActive(!mine);
    }
}

void Shop::DiscsBtn() {
    if (shownPage_ != 0) ShowScreen(0);
}
void Shop::CoinsBtn() {
    if (shownPage_ != 1) ShowScreen(1);
}
void Shop::TicketsBtn() {
    if (shownPage_ != 2) ShowScreen(2);
}

void Shop::DiscLeftBtn() {
    carousel_.Left();
    // The public currentDisc is a copy of the carousel's own value, so it must be refreshed after
    // each move.
    currentDisc = carousel_.currentDisc;
}

void Shop::DiscRightBtn() {
    carousel_.Right();
    currentDisc = carousel_.currentDisc;
}

void Shop::DiscBuyBtn(std::int32_t id) {
    if (SocketManager::Instance) SocketManager::Instance->DiscBuy(id);
}

void Shop::DiscSelectBtn(std::int32_t id) {
    if (SocketManager::Instance) SocketManager::Instance->DiscSelect(id);
}

void Shop::EarnTicketBtn() {
    AdsManager::ShowRewardAd("freeTicket");
}

void Shop::PackBtn() {
    if (Menu::Instance) Menu::Instance->ShowNotification(kNoPurchases);
}

void Shop::CloseBtn(GameObject& btn) {
    // A press during a running animation is dropped, so repeated presses do not queue several
    // returns to the main screen.
    if (AnimationRunning()) return;
    PressAnimation(btn, [] {
        if (Menu::Instance) Menu::Instance->OpenScreen(Menu::kMain);
    });
}

void Shop::Register() {
    engine::templates::RegisterComponent(
        "Shop", [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            auto& s = o.AddComponent<Shop>();
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            // If either sprite reference cannot be read, the factory returns null and the reader
            // has the error string to report through.
            if (!rd.SpriteRef("tab", s.tabSprite) || !rd.SpriteRef("tabActive", s.tabActiveSprite))
                return nullptr;
            return &s;
        });
    engine::templates::DeclareElements(
        "Shop",
        {"coinText:text",       "ticketText:text",     "DiscsBtn:image",        "DiscsBtn:button",
         "CoinsBtn:image",      "CoinsBtn:button",     "TicketsBtn:image",      "TicketsBtn:button",
         "DiscsScreen",         "CoinsScreen",         "TicketsScreen",         "discContent",
         "DiscLeftBtn:button",  "DiscRightBtn:button", "EarnTicketBtn:button",  "CoinPackBtn0:button",
         "CoinPackBtn1:button", "CoinPackBtn2:button", "TicketPackBtn0:button", "TicketPackBtn1:button",
         "CloseBtn:button"});
    // These two names are declared for the cell template because SetDiscs and WireButtons look
    // them up inside each cell, not once for the screen.
    engine::templates::DeclareElements("Shop", {"OwnedMarker", "DiscBuyBtn:button"},
                                       engine::templates::InTemplate("ShopDiscCell"));
}
