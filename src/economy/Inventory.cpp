/*
 * Shows the owned discs in a carousel, with the coin and ticket balances, and lets the player
 * select one. Awake finds the elements, binds the buttons and fills the screen from the user
 * record. RefreshDiscs does the main work: it hides cells not owned, marks the selected one and
 * sizes the carousel. A selection goes to the server, whose answer updates the record and calls
 * RefreshDiscs again.
 */
#include "Inventory.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "EconomyScreens.h"
#include "connection/ClientNotices.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Notice.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"

using engine::GameObject;

Inventory* Inventory::Instance = nullptr;

void Inventory::Awake() {
    // The first live screen keeps the role; a later one takes over only if the earlier one's
    // object is destroyed.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    GameObject& root = gameObject();
    auto object = [&](const char* name) {
        GameObject* o = root.FindDeep(name);
        return o ? o->handle() : engine::Handle<GameObject>();
    };
    auto text = [&](const char* name) {
        GameObject* o = root.FindDeep(name);
        return engine::HandleOf(o ? o->GetComponent<engine::Text>() : nullptr);
    };
    discContent = object("discContent");
    coinText = text("coinText");
    ticketText = text("ticketText");
    leftBtn = object("DiscLeftBtn");
    rightBtn = object("DiscRightBtn");
    carousel_.content = discContent;
    carousel_.leftBtn = leftBtn;
    carousel_.rightBtn = rightBtn;

    // Actions hold handles instead of pointers, so one that outlives the screen or its button does
    // nothing.
    auto self = HandleTo(this);
    economy::Bind(leftBtn.get(), [self] {
        if (self) self->DiscLeftBtn();
    });
    economy::Bind(rightBtn.get(), [self] {
        if (self) self->DiscRightBtn();
    });
    if (GameObject* close = root.FindDeep("CloseBtn"))
        economy::Bind(close, [self, h = close->handle()] {
            if (self && h) self->CloseBtn(*h);
        });

    currentDisc = DiscCarousel::kWindowCells;
    // Must come before the arrows are set: it counts the owned discs in `totalDiscs`, which
    // decides whether there is anything to scroll to on the right.
    RefreshDiscs();
    SetCoinAndTicket();
    carousel_.Reset();
    // Reset moves the content but leaves the arrows alone, so their first state is set here. At
    // the left end there is nothing to go back to.
    if (leftBtn) leftBtn->SetActive(false);
    if (rightBtn) rightBtn->SetActive(totalDiscs > DiscCarousel::kWindowCells);
    engine::Notice<CoinsAndTicketsChanged>::Subscribe(*this, [this](const CoinsAndTicketsChanged&) {
        if (Menu::ScreenShowing("Inventory")) SetCoinAndTicket();
    });
}

void Inventory::OnDestroy() {
    // Only the registered screen clears the pointer, so destroying another copy leaves the live
    // one reachable.
    if (Instance == this) Instance = nullptr;
}

void Inventory::Update() {
    // Escape takes the same way out as the button, including its guard against a running
    // animation.
    if (!engine::App::Get().input().GetKeyDown(engine::Key::Escape)) return;
    if (GameObject* close = gameObject().FindDeep("CloseBtn")) CloseBtn(*close);
}

// Counts the cells in the content, owned or not; that number is also the limit for valid disc
// numbers.
int Inventory::DiscCount() const {
    return discContent ? static_cast<int>(discContent->children().size()) : 0;
}

void Inventory::SetCoinAndTicket() {
    const net::Json* user = UserManager::user.get();
    if (coinText) coinText->text = user ? economy::BalanceText(*user, "co") : "0";
    if (ticketText) ticketText->text = user ? economy::BalanceText(*user, "ti") : "0";
}

void Inventory::RefreshDiscs() {
    const net::Json* user = UserManager::user.get();
    // Without a user or content the cells and `totalDiscs` stay as they were.
    if (!user || !discContent) return;
    const std::string* bd = net::GetString(*user, "bd");
    const std::string* d = net::GetString(*user, "d");
    // A missing or unreadable "d" selects nothing, so each owned disc offers its select button.
    std::optional<int> selected = d ? economy::DiscNumber(*d) : std::nullopt;
    std::vector<int> owned = economy::OwnedDiscs(bd ? *bd : std::string_view(), DiscCount());
    totalDiscs = static_cast<int>(owned.size());
    auto self = HandleTo(this);
    for (int k = 0; k < DiscCount(); ++k) {
        GameObject* cell = discContent->GetChild(k);
        bool mine = std::find(owned.begin(), owned.end(), k) != owned.end();
        // A cell's place in the content is its disc number, so reordering the cells would change
        // which disc each one stands for.
        cell->SetActive(mine);
        if (!mine) continue;
        bool chosen = selected && *selected == k;
        GameObject* marker = cell->FindDeep("SelectedMarker");
        GameObject* select = cell->FindDeep("DiscSelectBtn");
        if (marker) marker->SetActive(chosen);
        if (!select) continue;
        // Marker and button exclude each other: the selected disc cannot be selected again.
        select->SetActive(!chosen);
        economy::Bind(select, [self, k] {
            if (self) self->DiscSelectBtn(k);
        });
    }
    // Only owned cells count. Six discs give a content 2214 wide behind a window of 1476; two give
    // 738 for both.
    discContent->rect.sizeDelta.x = totalDiscs * DiscCarousel::kCellWidth;
    // A window never wider than the owned discs, so that a few of them stand in its middle.
    if (GameObject* window = discContent->parent())
        window->rect.sizeDelta.x =
            std::min(totalDiscs, DiscCarousel::kWindowCells) * DiscCarousel::kCellWidth;
    // The carousel stops at this count, so it cannot scroll past the last owned disc.
    carousel_.cells = totalDiscs;
}

void Inventory::DiscLeftBtn() {
    carousel_.Left();
    // Copies the carousel's position, which may be unchanged if it was already at the end.
    currentDisc = carousel_.currentDisc;
}

void Inventory::DiscRightBtn() {
    carousel_.Right();
    currentDisc = carousel_.currentDisc;
}

void Inventory::DiscSelectBtn(std::int32_t id) {
    // The marker does not move yet: OnDiscSelect writes "d" and refreshes the cells when the
    // server answers.
    if (SocketManager::Instance) SocketManager::Instance->DiscSelect(id);
}

void Inventory::CloseBtn(GameObject& btn) {
    // Drops presses while an animation runs, so a double press does not open the main screen
    // twice.
    if (AnimationRunning()) return;
    PressAnimation(btn, [] {
        if (Menu::Instance) Menu::Instance->OpenScreen(Menu::kMain);
    });
}

void Inventory::Register() {
    engine::templates::RegisterComponent(
        "Inventory", [](GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<Inventory>();
        });
    engine::templates::DeclareElements(
        "Inventory", {"discContent", "coinText:text", "ticketText:text", "DiscLeftBtn:button",
                      "DiscRightBtn:button", "CloseBtn:button"});
    // These two sit in the cell template, not in the screen's own, so they are declared against
    // that one.
    engine::templates::DeclareElements("Inventory", {"SelectedMarker", "DiscSelectBtn:button"},
                                       engine::templates::InTemplate("InventoryDiscCell"));
}
