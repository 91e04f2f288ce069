#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class AudioSource;
class GameObject;
struct AudioClip;
}  // namespace engine

// The menu scene's shell, on its canvas: it creates the connection holder on the first entry, opens one full
// screen at a time from the screen table and pop-ups over it, and shows notifications.
class Menu : public engine::Component {
  public:
    // Screen ids of the screen table.
    enum ScreenId {
        kMain = 0,
        kPlay = 1,
        kSettings = 2,
        kTeam = 3,
        kFriends = 4,
        kSecondPopup = 5,
        kShop = 6,
        kInventory = 7,
        kLeagues = 8,
        kDaily = 9,
    };

    // The live menu, or nullptr outside the menu scene.
    static Menu* Instance;
    // True in the menu scene while the current screen is named `name` ("Main", "Play", ...): the test a
    // handler or a notice makes before it refreshes a screen.
    static bool ScreenShowing(std::string_view name);
    // True in the menu scene when `object` is the menu's live pop-up.
    static bool IsPopup(const engine::GameObject& object);

    engine::Handle<engine::GameObject> canvas;         // root of every screen, pop-up and notification
    engine::Handle<engine::GameObject> currentScreen;  // the full screen now showing
    engine::Handle<engine::GameObject> popupScreen;    // the last pop-up opened
    std::vector<std::string> screens;                  // template name per screen id ("" = none)
    std::string userManagerTemplate = "UserManager";
    std::string notificationTemplate = "Notification";
    std::string notificationDCTemplate = "NotificationDC";
    std::string connectionBannerTemplate = "ConnectionBanner";  // shown while the server is out of reach
    engine::Handle<engine::AudioSource> generalSound;           // interface sounds
    const engine::AudioClip* notificationClip = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Escape steps back: it closes the topmost notification or settings pop-up (screens handle their own).
    void Update() override;

    // Opens screen `id`: pop-ups (2 and 5) over the current screen, any other id in place of it. Returns the
    // new instance, named after its template, or nullptr when the id or its template is unknown.
    engine::GameObject* OpenScreen(int id);

    // Shows a notification for a code (turned into its Turkish text) or a text shown as given. At most
    // kMostNotificationsShown are open at once; later ones wait (kMostNotificationsWaiting at most, the
    // rest are dropped) and open, oldest first, as open ones are closed.
    void ShowNotification(std::string_view msg);
    static constexpr std::size_t kMostNotificationsShown = 3;
    static constexpr std::size_t kMostNotificationsWaiting = 5;
    // Notifications waiting for one of those open to close.
    std::size_t WaitingNotifications() const { return waitingNotifications_.size(); }
    // Shows the blocking notice whose only button quits the application.
    void ShowNotificationDC();
    // Offers the friend request of user `id` called `name` as a pop-up ("FriendRequest") whose buttons
    // accept or decline it. One at a time: while one is open, a newer request waits in the badges.
    void ShowFriendRequest(std::int32_t id, const std::string& name);

    // Offers the match invitation of user `id` called `name` into room `rname` ("" for none) as a pop-up
    // ("NotificationMatch") whose accept opens the play screen's waiting room for the invited room. These
    // four are defined with the play screen (src/play/MatchInvitePopup.cpp), whose waiting room they open.
    void ShowMatchInvite(std::int32_t id, const std::string& name, const std::string& rname);
    void ShowMatchInviteAcceptBtn(std::int32_t id, const std::string& name, engine::GameObject& go,
                                  const std::string& rname);
    void ShowMatchInviteDeclineBtn(engine::GameObject& go);
    void ShowMatchInviteCloseBtn(engine::GameObject& go);

    // Apply the stored "music" and "sound" preferences (1 mutes).
    void CheckMusic();
    void CheckSound();

    // Button actions of the notifications.
    void NotificationClose(engine::GameObject& notification);
    void NotificaitonLoginSigninBtn(engine::GameObject& notification);
    void NotificaitonLoginSignupBtn(engine::GameObject& notification);
    void NotificationDCClose();
    void FriendRequestClose(engine::GameObject& popup);
    void FriendRequestAcceptBtn(std::int32_t id, engine::GameObject& popup);
    void FriendRequestDeclineBtn(std::int32_t id, engine::GameObject& popup);

    static void Register();

  private:
    void EnsureConnectionHolder();
    engine::GameObject* CreatePopup(const std::string& templateName, const std::string& name);
    // Runs `action` with the pop-up when its button is pressed, unless the pop-up is gone by then.
    static void Wire(engine::GameObject& popup, std::string_view buttonName,
                     std::function<void(engine::GameObject&)> action);
    static void SetLabel(engine::GameObject& popup, const std::string& text,
                         std::string_view labelName = "NotificationText");
    void OpenProfileForm(engine::GameObject& notification, bool signup);
    std::size_t OpenNotifications() const;
    // Closes `notification` and opens the oldest waiting one in its place.
    void CloseNotification(engine::GameObject& notification);
    bool Back();  // true when something had a way back and took it
    // Shows the connection banner while the connection has been down for a moment, hides it when back.
    void ShowConnectionState();

    static constexpr double kConnectionBannerDelay = 1.0;  // seconds
    double disconnectedSince_ = -1.0;                      // game time, -1 while connected
    engine::Handle<engine::GameObject> connectionBanner_;
    std::deque<std::string> waitingNotifications_;  // codes or texts, cut to what a label can show
};

// The music player: the audio source of the main camera, or nullptr.
engine::AudioSource* MusicPlayer();
