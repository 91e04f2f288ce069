/*
 * Registers the play screen's components and binds five room and invitation event names to the
 * SocketManager methods that handle them; screens and messages both depend on it.
 */
#include "PlayComponents.h"

#include "Play.h"
#include "connection/SocketManager.h"

void RegisterPlayComponents() {
    Play::Register();
    SocketManager::SetHandler("roomFound", &SocketManager::OnRoomFound);
    SocketManager::SetHandler("roomUpdate", &SocketManager::OnRoomUpdate);
    SocketManager::SetHandler("roomLeave", &SocketManager::OnRoomLeave);
    SocketManager::SetHandler("matchInvite", &SocketManager::OnMatchInvite);
    SocketManager::SetHandler("matchInviteAccepted", &SocketManager::OnMatchInviteAccepted);
}
