#pragma once

#include <array>
#include <cstdint>

#include "DiscCarousel.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

// The shop (menu screen 6, "Shop"): three pages, discs, coins and tickets, chosen by their tabs. The disc
// page is a carousel with one cell per disc in disc order, each showing its owned marker or its buy
// control; the coins page shows the packs of the art, which cannot be bought in this version; the tickets
// page holds the free ticket paid by a rewarded advert. Buying and selecting only ask the server.
class Shop : public engine::Component {
  public:
    // The live shop, or nullptr; set when created if none is live, cleared when that one dies.
    static Shop* Instance;

    static constexpr float kTabWidth = 276.0f;  // canvas units: a tab's normal size
    static constexpr float kTabHeight = 104.0f;
    static constexpr float kChosenTabScale = 1.2f;
    // What a pack button says: there is no real purchase.
    static constexpr const char* kNoPurchases = "SATIN ALMA BU SÜRÜMDE KULLANILAMIYOR";

    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Text> ticketText;
    engine::Handle<engine::Image> discsImg;  // the tab images; the chosen one is larger
    engine::Handle<engine::Image> coinsImg;
    engine::Handle<engine::Image> ticketsImg;
    std::array<engine::Handle<engine::GameObject>, 3> screens;  // the pages: discs, coins, tickets
    engine::Handle<engine::GameObject> discContent;             // cell k is disc k
    engine::Handle<engine::GameObject> leftBtn;
    engine::Handle<engine::GameObject> rightBtn;
    int currentDisc = DiscCarousel::kWindowCells;
    const engine::Sprite* tabSprite = nullptr;        // a tab that is not chosen
    const engine::Sprite* tabActiveSprite = nullptr;  // the chosen tab

    void Awake() override;
    void Update() override;  // Escape: the close button
    void OnDestroy() override;

    void SetCoinAndTicket();
    void ShowScreen(int id);
    void SetDiscs();
    void DiscsBtn();
    void CoinsBtn();
    void TicketsBtn();
    void DiscLeftBtn();
    void DiscRightBtn();
    void DiscBuyBtn(std::int32_t id);
    void DiscSelectBtn(std::int32_t id);
    void EarnTicketBtn();
    void PackBtn();  // a coin or ticket pack: purchases are not available
    void CloseBtn(engine::GameObject& btn);

    // The page shown (0 discs, 1 coins, 2 tickets), -1 before the first.
    int shownPage() const { return shownPage_; }

    static void Register();

  private:
    void FindElements();
    void WireButtons();
    int DiscCount() const;

    DiscCarousel carousel_;
    int shownPage_ = -1;
};
