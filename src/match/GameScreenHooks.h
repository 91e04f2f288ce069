#pragma once

#include "menu/MenuScreenHooks.h"

// The screen hooks while an online match runs: the menu's, and the match's own part, so that a member's
// departure reaches the match controller (which removes the leaver's disc). The menu screens put their
// own sets back when they are created again after the match.
class GameScreenHooks : public MenuScreenHooks {
  public:
    void GameDestroyPlayer(const std::string& socketId) override;
};

// Installs GameScreenHooks unless they are installed already; the match controller does it when enabled.
void InstallGameScreenHooks();
