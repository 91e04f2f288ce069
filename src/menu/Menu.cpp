/*
 * Runs the menu canvas: it swaps full screens, lays pop-ups and notifications over them, handles
 * the back key and shows a banner while the server connection is down. Full screens replace each
 * other through currentScreen, while pop-ups leave it in place. Notifications arrive by notice or
 * direct call, open up to a limit and then queue; closing one opens the next. Elements are
 * recognised by their object names, so the names given on creation are what Back, the counters and
 * Awake rely on. Button listeners go through Instance, which is empty once the menu is destroyed.
 */
#include "Menu.h"

#include <spdlog/spdlog.h>

#include "NotificationText.h"
#include "Settings.h"
#include "ShakeIn.h"
#include "connection/ClientNotices.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Notice.h"
#include "engine/PropertyReader.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/LogLimiter.h"

using namespace engine;

Menu* Menu::Instance = nullptr;

namespace {
// This code selects the notification with sign-in and sign-up buttons; it must match the text that
// callers such as the main screen pass.
constexpr std::string_view kPleaseLogin = "pleaseLogin";

// Ids for which this is true open over the current full screen instead of replacing it.
bool IsPopupId(int id) {
    return id == Menu::kSettings || id == Menu::kSecondPopup;
}
}  // namespace

// The music source sits on the main camera's object, so the result is null without a main camera
// or without a source on it. It is looked up on each call and not kept.
AudioSource* MusicPlayer() {
    Camera* camera = Camera::main();
    return camera ? camera->gameObject().GetComponent<AudioSource>() : nullptr;
}

void Menu::Awake() {
    // A live menu keeps its place; only an empty pointer or a destroyed menu is replaced.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    Notice<NotificationArrived>::Subscribe(*this,
                                           [this](const NotificationArrived& n) { ShowNotification(n.msg); });
    Notice<SignedUp>::Subscribe(*this, [this](const SignedUp&) { ShowNotification("successSignup"); });
    Notice<SignedIn>::Subscribe(*this, [this](const SignedIn& s) {
        // Opening the daily screen replaces the current full screen, as any id that is not a
        // pop-up does.
        if (s.dailyWaiting) OpenScreen(kDaily);  // the settings pop-up closes itself
    });
    if (!canvas) canvas = gameObject().handle();
    if (!generalSound) {
        GameObject* holder = gameObject().FindDeep("GeneralSound");
        AudioSource* source = holder ? holder->GetComponent<AudioSource>() : nullptr;
        // Without a usable "GeneralSound" object the menu gets a source of its own, so
        // notification sounds and the sound setting still have something to act on.
        generalSound = HandleOf(source ? source : &gameObject().AddComponent<AudioSource>());
    }
    // The art shows one screen first; it is the current screen until another one opens.
    for (auto& child : canvas->children()) {
        // The first canvas child named like a full screen's template is adopted. Pop-up ids are
        // skipped, so a pop-up in the scene is not taken for the current screen, and empty entries
        // are ids without a screen.
        for (size_t id = 0; id < screens.size(); ++id)
            if (!IsPopupId(static_cast<int>(id)) && !screens[id].empty() && child->name() == screens[id]) {
                currentScreen = child->handle();
                break;
            }
        if (currentScreen) break;
    }
}

void Menu::OnEnable() {
    // The mute flags are set before Play below, so music that is switched off does not sound for a
    // moment.
    CheckMusic();
    CheckSound();
    EnsureConnectionHolder();
    // Music that is already playing is left alone, so enabling the menu again does not restart the
    // track.
    if (AudioSource* music = MusicPlayer(); music && music->clip && !music->isPlaying()) music->Play();
}

// Only the full screen is compared: with a pop-up open above it, the screen underneath still
// counts as showing.
bool Menu::ScreenShowing(std::string_view name) {
    if (!InMenuScene() || !Instance) return false;
    GameObject* screen = Instance->currentScreen.get();
    return screen && screen->name() == name;
}

// True just for the pop-up opened last through OpenScreen; notifications and friend requests are
// not tracked in popupScreen.
bool Menu::IsPopup(const GameObject& object) {
    return InMenuScene() && Instance && Instance->popupScreen.get() == &object;
}

void Menu::OnDestroy() {
    // Another menu may have registered by now, and its pointer must survive this one's end.
    if (Instance == this) Instance = nullptr;
}

void Menu::Update() {
    // The menu updates before its screens (they are under its canvas): a press it acts on is not theirs.
    if (App::Get().input().GetKeyDown(Key::Escape) && Back()) App::Get().input().TakeKeyDown(Key::Escape);
    ShowConnectionState();
}

void Menu::ShowConnectionState() {
    SocketManager* sm = SocketManager::Instance;
    // Without a manager or a socket there is no connection to lose yet, so that state counts as
    // connected and raises no banner.
    bool connected = !sm || !sm->socketIO || sm->socketIO->IsConnected();
    double now = App::Get().time();
    if (connected) {
        // A negative value means no gap is being timed. Resetting it here makes the next loss wait
        // the full delay again instead of adding to an earlier one.
        disconnectedSince_ = -1.0;
        if (GameObject* banner = connectionBanner_.get()) GameObject::Destroy(banner);
        return;
    }
    // Stamped on the first disconnected frame only; restarting it each frame would keep the
    // elapsed time at zero and the banner would not appear.
    if (disconnectedSince_ < 0.0) disconnectedSince_ = now;
    // A short gap (the first connect, a quick reconnect) shows nothing; a longer one says so, on top.
    if (connectionBanner_ || now - disconnectedSince_ < kConnectionBannerDelay) return;
    // If the template cannot be built, the handle stays empty and the next frame tries again.
    if (GameObject* banner = templates::Instantiate(connectionBannerTemplate, *canvas)) {
        banner->SetName("ConnectionBanner");
        connectionBanner_ = banner->handle();
        // A session the server ended is not coming back by itself: say so rather than "connecting".
        GameObject* label = sm && sm->connectionEnded ? banner->FindDeep("connectionText") : nullptr;
        if (Text* text = label ? label->GetComponent<Text>() : nullptr)
            text->text = "BAĞLANTI SUNUCU TARAFINDAN KAPATILDI";
    }
}

bool Menu::Back() {
    // The topmost element that has a way back gets it; the screens of other parts handle their own.
    const auto& children = canvas->children();
    // Goes from the last child to the first because later siblings lie on top. With a notification
    // over the settings pop-up, the first press closes the notification and the second one the
    // settings. Destroyed children can still be in the list and are skipped, so one element does
    // not use up two presses.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& o = **it;
        if (o.destroyed() || !o.activeSelf()) continue;
        if (o.name() == "Notification") {
            NotificationClose(o);
            return true;
        }
        if (o.name() == "FriendRequest") {
            FriendRequestClose(o);
            return true;
        }
        if (auto* settings = o.GetComponent<Settings>()) {
            settings->CloseBtn();
            return true;
        }
    }
    // Tells Update to leave the key press for the screens.
    return false;
}

// Builds the object that carries the server connection unless the scenes already hold one.
// OnEnable calls this each time, and the lookup by name keeps a second connection from being made.
void Menu::EnsureConnectionHolder() {
    auto& app = App::Get();
    if (app.scenes().Find("UserManager")) return;
    const nlohmann::json* t = app.resources().GetTemplate(userManagerTemplate);
    if (!t) {
        spdlog::error("menu: the connection holder template \"{}\" is missing; no server connection",
                      userManagerTemplate);
        return;
    }
    std::string error;
    // The built object is owned here and belongs to no scene until AdoptRoot takes it. Any return
    // before that point discards it.
    auto holder = templates::Build(*t, error);
    if (!holder) {
        spdlog::error("menu: connection holder template \"{}\": {}", userManagerTemplate, error);
        return;
    }
    // The lookup at the top searches for exactly this name, whatever the template is called.
    holder->SetName("UserManager");
    holder->localPosition = {0.0f, 0.0f};
    app.scenes().active().AdoptRoot(std::move(holder));
    Constants::Init();
}

void Menu::CheckMusic() {
    // A stored value other than 0 means muted, so 0 is music on. CheckSound reads its setting the
    // same way.
    if (AudioSource* music = MusicPlayer()) music->mute = StoredPrefs::GetInt("music") != 0;
}

void Menu::CheckSound() {
    if (generalSound) generalSound->mute = StoredPrefs::GetInt("sound") != 0;
}

// Returns the opened object, or null when the id is out of range, its name is empty or its
// template is missing or cannot be built. Callers have to test the result.
GameObject* Menu::OpenScreen(int id) {
    if (id < 0 || static_cast<size_t>(id) >= screens.size() || screens[static_cast<size_t>(id)].empty()) {
        spdlog::warn("menu: screen {} has no template", id);
        return nullptr;
    }
    const std::string& name = screens[static_cast<size_t>(id)];
    // Checked before the old screen goes, so a damaged install keeps the screen it has.
    if (!App::Get().resources().GetTemplate(name)) {
        spdlog::error("menu: screen {} has no template \"{}\"", id, name);
        return nullptr;
    }

    // The old screen goes first, so the new one's Awake finds no live instance of its kind to defer to.
    int below = -1;  // a full screen takes the place of the one it replaces, under pop-ups and notifications
    if (!IsPopupId(id)) {
        if (GameObject* old = currentScreen.get()) {
            // Read before the old screen is destroyed, as its place is needed for the new one
            // further down.
            below = old->siblingIndex();
            GameObject::Destroy(old);
        }
        // Cleared by hand so that no screen counts as current if building the new one fails.
        currentScreen.reset();
    }
    GameObject* screen = templates::Instantiate(name, *canvas);
    if (!screen) return nullptr;
    screen->SetName(name);
    if (IsPopupId(id)) {
        // Only the latest pop-up is remembered; one opened earlier is not closed here.
        popupScreen = screen->handle();
        return screen;
    }
    // The new screen goes directly above the old one's slot. With the old screen at index 2 it
    // moves to 3, and a pop-up that was at 3 ends up above it.
    if (below >= 0) screen->SetSiblingIndex(below + 1);
    currentScreen = screen->handle();
    return screen;
}

// Replaces whatever the button did before with `action`, which receives the whole notification and
// not the button. A missing button is logged and leaves the rest of the notification working.
void Menu::Wire(GameObject& notification, std::string_view buttonName,
                std::function<void(GameObject&)> action) {
    GameObject* b = notification.FindDeep(buttonName);
    Button* button = b ? b->GetComponent<Button>() : nullptr;
    if (!button) {
        spdlog::warn("notification \"{}\" has no button \"{}\"", notification.name(), buttonName);
        return;
    }
    button->RemoveAllListeners();
    // Holds a handle because the notification can be destroyed before the press; the action is
    // then skipped.
    button->AddListener([h = notification.handle(), action = std::move(action)] {
        if (GameObject* n = h.get()) action(*n);
    });
}

void Menu::SetLabel(GameObject& notification, const std::string& text, std::string_view labelName) {
    GameObject* label = notification.FindDeep(labelName);
    std::string cut;  // a pop-up keeps no more of a server's text than any label can show
    if (Text* t = label ? label->GetComponent<Text>() : nullptr)
        t->text = engine::BoundText(text, Text::kMaxDrawnChars, cut);
    else
        spdlog::warn("notification \"{}\" has no text label", notification.name());
}

// Shared start of notifications and friend requests. `name` is what the rest of the menu searches
// for and may differ from the template: the login notification has its own template but is also
// named "Notification", so it counts towards the limit and closes with the back key.
GameObject* Menu::CreatePopup(const std::string& templateName, const std::string& name) {
    GameObject* popup = templates::Instantiate(templateName, *canvas);
    if (!popup) return nullptr;
    popup->SetName(name);
    if (GameObject* panel = popup->Find("Panel"))
        StartShakeIn(*panel);
    else
        spdlog::warn("pop-up \"{}\" has no panel to shake", templateName);
    return popup;
}

// Destroyed notifications are left out even while they are still in the list. CloseNotification
// depends on this: it destroys one and opens the next straight away, which needs the freed place.
std::size_t Menu::OpenNotifications() const {
    std::size_t open = 0;
    for (const auto& child : canvas->children())
        if (child->name() == "Notification" && !child->destroyed()) ++open;
    return open;
}

// Shows the notification for a code, or queues the code when enough are open. Once the queue is
// full as well, the message is dropped with a rate-limited warning.
void Menu::ShowNotification(std::string_view msg) {
    if (OpenNotifications() >= kMostNotificationsShown) {
        if (waitingNotifications_.size() < kMostNotificationsWaiting) {
            std::string cut;
            // The code is queued, not its display text, so the text, the sound and the login
            // variant are all decided when its turn comes. It is cut to the drawable length first,
            // which bounds the memory of the queue.
            waitingNotifications_.emplace_back(engine::BoundText(msg, Text::kMaxDrawnChars, cut));
        } else {
            static net::LogLimiter dropped;
            dropped.Warn("menu: a notification was dropped: {} are open and {} wait", kMostNotificationsShown,
                         kMostNotificationsWaiting);
        }
        return;
    }
    std::string text = NotificationText(msg);
    // Played only for a notification about to be shown; queued and dropped ones are silent.
    if (generalSound && notificationClip) generalSound->PlayOneShot(notificationClip);
    bool login = msg == kPleaseLogin;
    GameObject* n =
        CreatePopup(login ? Constants::NotificationLoginTemplate() : notificationTemplate, "Notification");
    if (!n) return;
    Wire(*n, "NotificationClose", [](GameObject& o) {
        if (Instance) Instance->NotificationClose(o);
    });
    // The OK button is optional, so it is looked for first; calling Wire without it would log a
    // warning.
    if (n->FindDeep("NotificationOkBtn"))
        Wire(*n, "NotificationOkBtn", [](GameObject& o) {
            if (Instance) Instance->NotificationClose(o);
        });
    SetLabel(*n, text);
    if (login) {
        Wire(*n, "NotificaitonLoginSigninBtn", [](GameObject& o) {
            if (Instance) Instance->NotificaitonLoginSigninBtn(o);
        });
        Wire(*n, "NotificaitonLoginSignupBtn", [](GameObject& o) {
            if (Instance) Instance->NotificaitonLoginSignupBtn(o);
        });
    }
}

// Its separate name keeps this pop-up out of the notification limit and the queue, so it opens
// even when the limit is reached. Closing it quits the application.
void Menu::ShowNotificationDC() {
    if (generalSound && notificationClip) generalSound->PlayOneShot(notificationClip);
    GameObject* n = CreatePopup(notificationDCTemplate, "NotificationDC");
    if (!n) return;
    Wire(*n, "NotificationDCClose", [](GameObject&) {
        if (Instance) Instance->NotificationDCClose();
    });
}

void Menu::ShowFriendRequest(std::int32_t id, const std::string& name) {
    // One request is shown at a time: another that arrives while one is open is dropped, not
    // queued.
    for (const auto& child : canvas->children())
        if (child->name() == "FriendRequest" && !child->destroyed()) return;
    GameObject* p = CreatePopup(Constants::FriendRequestTemplate(), "FriendRequest");
    if (!p) return;
    Wire(*p, "FriendRequestClose", [](GameObject& o) {
        if (Instance) Instance->FriendRequestClose(o);
    });
    SetLabel(*p, name + " ARKADAŞIN OLMAK İSTİYOR", "FriendRequestText");
    // The requester's id is copied into the listener, so the answer goes to the right user without
    // being stored in the menu.
    Wire(*p, "FriendRequestAcceptBtn", [id](GameObject& o) {
        if (Instance) Instance->FriendRequestAcceptBtn(id, o);
    });
    Wire(*p, "FriendRequestDeclineBtn", [id](GameObject& o) {
        if (Instance) Instance->FriendRequestDeclineBtn(id, o);
    });
}

// Closing sends no answer, neither accept nor decline.
void Menu::FriendRequestClose(GameObject& popup) {
    GameObject::Destroy(popup);
}

void Menu::FriendRequestAcceptBtn(std::int32_t id, GameObject& popup) {
    // The pop-up goes first and goes in any case, even when there is no socket manager to send the
    // answer.
    GameObject::Destroy(popup);
    if (SocketManager::Instance) SocketManager::Instance->FriendAccept(id);
}

void Menu::FriendRequestDeclineBtn(std::int32_t id, GameObject& popup) {
    GameObject::Destroy(popup);
    if (SocketManager::Instance) SocketManager::Instance->FriendDecline(id);
}

void Menu::NotificationClose(GameObject& notification) {
    CloseNotification(notification);
}

// Destroys the notification and, if codes are waiting, shows the oldest. With two waiting, closing
// one shows the first and leaves the second queued.
void Menu::CloseNotification(GameObject& notification) {
    GameObject::Destroy(notification);
    // Objects with another name hold no place under the limit, so closing them must not bring up a
    // waiting notification.
    if (waitingNotifications_.empty() || notification.name() != "Notification") return;
    // Moved out before the entry is removed, because ShowNotification gets a view of the text and
    // may itself add to the queue.
    std::string next = std::move(waitingNotifications_.front());
    waitingNotifications_.pop_front();
    ShowNotification(next);
}

// Leads from the login notification to a form in the settings pop-up. The notification is closed
// first; the profile page is then selected before one of its two forms is opened.
void Menu::OpenProfileForm(GameObject& notification, bool signup) {
    CloseNotification(notification);
    GameObject* popup = OpenScreen(kSettings);
    Settings* settings = popup ? popup->GetComponent<Settings>() : nullptr;
    // Null when the settings screen could not be opened or its object has no Settings component;
    // the notification is closed all the same.
    if (!settings) return;
    settings->OpenScreen(Settings::kProfile);
    if (signup)
        settings->ProfileSignupBtn();
    else
        settings->ProfileSigninBtn();
}

void Menu::NotificaitonLoginSigninBtn(GameObject& notification) {
    OpenProfileForm(notification, false);
}

void Menu::NotificaitonLoginSignupBtn(GameObject& notification) {
    OpenProfileForm(notification, true);
}

void Menu::NotificationDCClose() {
    App::Get().Quit();
}

// Makes the component known to the template loader and declares the elements the code looks up.
// The names below have to match the strings used in FindDeep, Wire and SetLabel.
void Menu::Register() {
    templates::RegisterComponent(
        "Menu", [](GameObject& o, const nlohmann::json& props, std::string& error) -> Component* {
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            std::vector<std::string> screens;
            // Template names used when the properties do not set others.
            std::string holder = "UserManager", note = "Notification", dc = "NotificationDC";
            const AudioClip* clip = nullptr;
            if (!rd.Strings("screens", screens) || !rd.String("userManagerTemplate", holder) ||
                !rd.String("notificationTemplate", note) || !rd.String("notificationDCTemplate", dc) ||
                !rd.ClipRef("notificationClip", clip))
                return nullptr;
            // The component is added after all properties have been read, so a bad property leaves
            // the object without a half-configured menu.
            auto& m = o.AddComponent<Menu>();
            m.screens = std::move(screens);
            m.userManagerTemplate = std::move(holder);
            m.notificationTemplate = std::move(note);
            m.notificationDCTemplate = std::move(dc);
            m.notificationClip = clip;
            return &m;
        });
    templates::DeclareElements("Menu", {"GeneralSound:audio"});
    // The login variant shares the plain notification's elements because ShowNotification treats
    // both alike. The question mark marks the OK button as optional, and "/Panel" is the part
    // CreatePopup shakes.
    for (const char* t : {"Notification", "NotificationLogin"})
        templates::DeclareElements(
            "Menu",
            {"/Panel", "NotificationClose:button", "NotificationOkBtn?:button", "NotificationText:text"},
            templates::InTemplate(t));
    // Needed in the login variant alone; ShowNotification wires them just for that code.
    templates::DeclareElements("Menu",
                               {"NotificaitonLoginSigninBtn:button", "NotificaitonLoginSignupBtn:button"},
                               templates::InTemplate("NotificationLogin"));
    templates::DeclareElements("Menu", {"/Panel", "NotificationDCClose:button"},
                               templates::InTemplate("NotificationDC"));
    templates::DeclareElements("Menu", {"connectionText:text"}, templates::InTemplate("ConnectionBanner"));
    templates::DeclareElements("Menu",
                               {"/Panel", "FriendRequestClose:button", "FriendRequestText:text",
                                "FriendRequestAcceptBtn:button", "FriendRequestDeclineBtn:button"},
                               templates::InTemplate(Constants::FriendRequestTemplate()));
}
