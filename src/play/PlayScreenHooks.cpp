#include "PlayScreenHooks.h"

#include "Play.h"
#include "engine/GameObject.h"

void PlayScreenHooks::PlayUpdateOnlineCount() {
    if (Play::Instance) Play::Instance->UpdateOnlineCount();
}

void PlayScreenHooks::PlaySetCoinAndTicket() {
    if (Play::Instance) Play::Instance->SetCoinAndTicket();
}

void PlayScreenHooks::PlaySetLeaderboard(const net::Json& rows) {
    if (Play::Instance) Play::Instance->SetLeaderboard(rows);
}

void PlayScreenHooks::PlayFindMatchUpdate() {
    if (Play::Instance) Play::Instance->FindMatchUpdate();
}

void PlayScreenHooks::PlayRoomLeft() {
    if (Play::Instance) Play::Instance->RoomLeft();
}

bool PlayScreenHooks::PlayFriendLobbyOpen() const {
    return Play::Instance && Play::Instance->popupScreen &&
           Play::Instance->popupScreen->name() == "PrePlayFriend";
}

void InstallPlayScreenHooks() {
    // Once is enough: replacing the set from inside one of its own calls (a screen opened by a hook) must
    // not destroy the object that is running.
    if (!dynamic_cast<PlayScreenHooks*>(&Screens())) InstallScreenHooks(std::make_unique<PlayScreenHooks>());
}
