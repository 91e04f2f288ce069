#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The main screen: the hub with the user's coins and tickets, the two badges and the main buttons.
class Main : public engine::Component {
  public:
    // The live main screen, or nullptr when none is open.
    static Main* Instance;

    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Text> ticketText;
    engine::Handle<engine::GameObject>
        waitingFriendObj;                               // badge: friend requests waiting (count label first)
    engine::Handle<engine::GameObject> waitingTeamObj;  // badge: users waiting to join the user's own team

    void Awake() override;
    void OnDestroy() override;

    // Refresh the labels and badges from the client state.
    void SetCoinAndTicket();
    void SetWaitingFriendCount();
    void SetWaitingTeamCount();

    // The main buttons; `btn` is the pressed button.
    void SettingsBtn();
    void PlayBtn(engine::GameObject& btn);
    void ShopBtn(engine::GameObject& btn);
    void TeamBtn(engine::GameObject& btn);
    void FriendsBtn(engine::GameObject& btn);
    void InventoryBtn(engine::GameObject& btn);
    void TournamentBtn(engine::GameObject& btn);

    // Loads the online match scene (when a match begins).
    void OpenScene();

    static void Register();

  private:
    void WireButtons();
    // Guarded, signed-in-only button: press animation, then open `screenId` (-1: nothing).
    void GatedOpen(engine::GameObject& btn, int screenId);
};
