#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/Socket.h"

// The screen calls that server-event handlers make, so that the connection code includes no screen.
// The menu installs an implementation when it starts; every call defaults to doing nothing. Handlers
// decide themselves whether a screen is showing (active scene "Menu", CurrentScreenName()); an
// implementation only forwards to the live screen, and does nothing when that screen does not exist.
class ScreenHooks {
  public:
    virtual ~ScreenHooks() = default;

    // Menu shell
    virtual std::string CurrentScreenName() const { return {}; }  // the menu's current screen, "" if none
    virtual std::string PopupScreenName() const { return {}; }    // the menu's live pop-up, "" if none
    virtual void ShowNotification(const std::string& /*msg*/) {}  // Menu.ShowNotification
    virtual void OpenScreen(int /*id*/) {}                        // Menu.OpenScreen
    virtual void ShowMatchInvite(std::int32_t /*id*/, const std::string& /*name*/,
                                 const std::string& /*rname*/) {}

    // Main screen
    virtual void MainSetCoinAndTicket() {}
    virtual void MainSetWaitingFriendCount() {}
    virtual void MainSetWaitingTeamCount() {}

    // Settings pop-up, profile sub-screen
    virtual void SettingsDrawProfile() {}     // redraw the profile sub-screen (signed-in or signed-out panel)
    virtual void SettingsShowSigninForm() {}  // bring the sign-in form to the front
    virtual void CloseSettingsPopup() {}      // destroy the open settings pop-up

    // Play screen
    virtual void PlayUpdateOnlineCount() {}
    virtual void PlaySetCoinAndTicket() {}
    virtual void PlaySetLeaderboard(const net::Json& /*rows*/) {}
    virtual void PlayFindMatchUpdate() {}
    virtual void PlayRoomLeft() {}
    virtual bool PlayFriendLobbyOpen() const {
        return false;
    }  // its pop-up is open and named "PrePlayFriend"
    virtual bool PlayInvitePanelOpen() const { return false; }  // ...and directly holds "PrePlayInvite"
    virtual void PlayPrePlayInviteUpdate() {}
    virtual void PlayCloseInvitePanel() {}  // PrePlayInviteCloseBtn on the open invite panel

    // Online match scene
    virtual void GameDestroyPlayer(const std::string& /*socketId*/) {}

    // Leagues screen
    virtual void LeaguesSetMyLeaderboard(const net::Json& /*rows*/) {}
    virtual void LeaguesSetListSelectedLeague(const net::Json& /*rows*/) {}

    // Friends screen
    virtual void FriendsSetWaitingFriendCount() {}
    virtual void FriendsRefreshWaitingList() {}
    virtual void FriendsShowFriends() {}
    virtual void FriendsInfoLoad(const net::Json& /*profile*/) {}

    // Team screens (no screen name to test: each call acts only while its panel is open)
    virtual void TeamShowLoad(const net::Json& /*teamRecord*/) {}  // the team info panel
    virtual void TeamSetWaitingTeamCount() {}                      // the team screen's request badge
    virtual void TeamRemoveMemberRow(std::int32_t /*userId*/) {}   // after a banishment
    virtual void TeamListLoad(const net::Json& /*summaries*/) {}   // the team list dialog
    virtual void TeamFindLoad(const net::Json& /*summary*/) {}     // its search result

    // Shop and inventory
    virtual void ShopSetCoinAndTicket() {}
    virtual void ShopSetDiscs() {}
    virtual void InventoryRefreshDiscs() {}  // acts only while the inventory is open
};

// The installed hooks (a do-nothing set until one is installed). Main thread only.
ScreenHooks& Screens();
// Installs `hooks` (nullptr: back to the do-nothing set).
void InstallScreenHooks(std::unique_ptr<ScreenHooks> hooks);
// True when the active scene is "Menu" (screens exist only there).
bool InMenuScene();
// True in the menu scene with the current screen named `name`.
bool ScreenShowing(std::string_view name);
