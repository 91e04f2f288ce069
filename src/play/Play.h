#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

    // The friends' lobby: the waiting room opened for inviting friends before any search.
    void InviteFriendBtn();
    void InviteFriendCloseBtn(engine::GameObject& go);
    // The invite panel ("PrePlayInvite", the lobby's third element): the friends list with each friend's
    // status and an invite button for those online.
    void PrePlayInviteBtn(engine::GameObject& go);
    // Draws the friends list into the open invite panel; does nothing while none is open. Also run by the
    // friend lists when a friend's status changes or a friend goes while the panel is open.
    void PrePlayInviteUpdate();
    void PrePlayInviteFriendBtn(std::int32_t id, const std::string& name, engine::GameObject& go);
    void PrePlayInviteCloseBtn(engine::GameObject& go);
    // The invite panel open in the waiting room, or nullptr.
    engine::GameObject* invitePanel() const;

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
    // The user's league name and icon from the user record, and a request for its table.
    void ShowUserLeague();
    // The user record's match figures were refreshed by the server's: the league, its table and an idle
    // waiting room's own recent results follow.
    void ShowNewFigures();
    // Opens the waiting room with the user in the own slot: for a search, or as the friends' lobby (its
    // invite buttons shown, only close until a room comes). The buttons work once it has sprung open.
    void OpenWaitingRoom(const net::Json& user, bool friendsLobby);
    void WireWaitingRoom(engine::GameObject& popup, bool friendsLobby);
    // Makes `action` the only action of the button `button` (none: nothing happens).
    static void Wire(engine::GameObject* button, std::function<void()> action);
    // The close button of the friends' lobby: in a room it leaves it (as the waiting room's close does in a
    // special room), else it closes the lobby.
    void FriendsLobbyCloseBtn(engine::GameObject& popup);
    void WireScreenButtons();
};
