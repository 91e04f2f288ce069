#pragma once

#include "WaitingRoomSlot.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "net/Socket.h"

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

// The play screen (menu screen 1, "Play"): the user's coins, tickets, league and its compact table, the
// number of users online, the training button and the waiting-room pop-up in which a match is found.
// The room handlers (this folder) and the connection's notices refresh it while it is the menu's current
// screen.
class Play : public engine::Component {
  public:
    // The live play screen, or nullptr; set when created if none is live, cleared when that one dies.
    static Play* Instance;

    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Text> ticketText;
    engine::Handle<engine::Text> cupText;  // not filled by any operation
    engine::Handle<engine::Text> league;
    engine::Handle<engine::Text> onlineCountText;
    engine::Handle<engine::Image> leagueIcon;
    engine::Handle<engine::GameObject> content;  // the compact league table's rows
    const engine::Sprite* winSprite = nullptr;
    const engine::Sprite* loseSprite = nullptr;
    const engine::Sprite* drawSprite = nullptr;
    const engine::Sprite* myRow = nullptr;
    const engine::Sprite* otherRow = nullptr;
    const engine::Sprite* emptyDisc = nullptr;
    // The open waiting-room pop-up; reads as none once it is destroyed.
    engine::Handle<engine::GameObject> popupScreen;
    // The pop-up belongs to a special (invited) room.
    bool specialRoom = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;  // Escape: the pop-up's close button when it shows, else the back button
    void OnDestroy() override;

    void UpdateOnlineCount();
    void SetCoinAndTicket();
    void TrainingBtn();
    void OpenTrainingMode();
    void BackBtn(engine::GameObject& btn);

    // Waiting room.
    void FindMatchBtn(bool special);
    void FindMatchFindBtn();
    void FindMatchUpdate();
    void FindMatchCancelBtn();
    void RoomLeft();
    void FindMatchCloseBtn();

    // Fills the compact league table from the rows of a "userLeagues" answer (its "data" array).
    void SetLeaderboard(const net::Json& rows);

    // The leagues screen (menu screen 8) in user mode, showing its my-league, all-leagues or rewards panel.
    void MyLeagueBtn();
    void AllLeagueBtn();
    void GiftsBtn();

    // Registers the "Play" component type (and the waiting room's own parts) for templates.
    static void Register();

  private:
    ResultSprites resultSprites() const;
    void WireWaitingRoom(engine::GameObject& popup);
    void WireScreenButtons();
};
