/*
 * Forwards a departure to the match controller only while one exists, and leaves match hooks that
 * are already installed in place.
 */
#include "match/GameScreenHooks.h"

#include "match/Game.h"

void GameScreenHooks::GameDestroyPlayer(const std::string& socketId) {
    if (Game::Instance) Game::Instance->DestroyPlayer(socketId);
}

void InstallGameScreenHooks() {
    if (!dynamic_cast<GameScreenHooks*>(&Screens())) InstallScreenHooks(std::make_unique<GameScreenHooks>());
}
