#pragma once

#include "connection/ScreenHooks.h"

// The menu's side of the screen hooks: the connection's handlers reach the menu shell, the main screen and
// the settings pop-up through these. Each call forwards to the live screen and does nothing without one.
class MenuScreenHooks : public ScreenHooks {
  public:
    std::string CurrentScreenName() const override;
    std::string PopupScreenName() const override;
    void ShowNotification(const std::string& msg) override;
    void OpenScreen(int id) override;

    void MainSetCoinAndTicket() override;
    void MainSetWaitingFriendCount() override;
    void MainSetWaitingTeamCount() override;

    void SettingsDrawProfile() override;
    void SettingsShowSigninForm() override;
    void CloseSettingsPopup() override;
};

// Installs MenuScreenHooks as the connection's screen hooks unless the installed set already extends them
// (the menu does it each time it is enabled).
void InstallMenuScreenHooks();
