#pragma once

#include <cstdint>

#include "DiscCarousel.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The inventory (menu screen 7, "Inventory"): only the discs the user owns, in disc order, the selected
// one marked and a select button on each of the others, in a carousel like the shop's. It refreshes on
// the "discSelect" answer.
class Inventory : public engine::Component {
  public:
    // The live inventory, or nullptr; set when created if none is live, cleared when that one dies.
    static Inventory* Instance;

    engine::Handle<engine::GameObject> discContent;  // one hidden cell per disc of the game, cell k disc k
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Text> ticketText;
    engine::Handle<engine::GameObject> leftBtn;
    engine::Handle<engine::GameObject> rightBtn;
    int totalDiscs = 0;  // owned discs shown
    int currentDisc = DiscCarousel::kWindowCells;

    void Awake() override;
    void Update() override;  // Escape: the close button
    void OnDestroy() override;

    void RefreshDiscs();
    void DiscLeftBtn();
    void DiscRightBtn();
    void DiscSelectBtn(std::int32_t id);
    void CloseBtn(engine::GameObject& btn);

    static void Register();

  private:
    void SetCoinAndTicket();
    int DiscCount() const;
    DiscCarousel carousel_;
};
