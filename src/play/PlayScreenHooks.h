#pragma once

#include "menu/MenuScreenHooks.h"

// The menu's screen hooks with the play screen's part: the connection's handlers reach the play screen
// (and its waiting-room pop-up) through these. Each call forwards to the live play screen and does nothing
// without one. The play screen installs them when it is created, over the menu's own set.
class PlayScreenHooks : public MenuScreenHooks {
  public:
    void PlayUpdateOnlineCount() override;
    void PlaySetCoinAndTicket() override;
    void PlaySetLeaderboard(const net::Json& rows) override;
    void PlayFindMatchUpdate() override;
    void PlayRoomLeft() override;
    bool PlayFriendLobbyOpen() const override;
};

void InstallPlayScreenHooks();
