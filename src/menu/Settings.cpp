/*
 * Runs the settings pop-up from its opening animation to its close. Waking finds the elements
 * first, because the animation, the sub-screens and the icons all work on the handles found there;
 * the buttons get their actions only when the opening has completed. One sub-screen is active at a
 * time, and its id decides what the close button does. The toggles keep their state in the stored
 * preferences and redraw their icons from them after each change. Account notices redraw the
 * profile while this is the menu's live pop-up.
 */
#include "Settings.h"

#include <spdlog/spdlog.h>

#include "Menu.h"
#include "PressAnimation.h"
#include "connection/ClientNotices.h"
#include "connection/StoredPrefs.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Notice.h"
#include "engine/PropertyReader.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Popup.h"

using namespace engine;

// Can be null, so callers test it first. Awake sets it and OnDestroy clears it.
Settings* Settings::Instance = nullptr;

namespace {
// The order must match the SubScreen ids, because OpenScreen compares an id with the place in this
// list: kProfile is 2, so "ProfileScreen" stands third.
const char* const kSubScreenNames[] = {"SettingsMenu", "LanguageScreen", "ProfileScreen", "PrivacyScreen"};

// A missing element and one without a T end alike, with a warning and a handle made from a null
// pointer, so users of the result test the handle first.
template <class T>
Handle<T> ComponentAt(GameObject& root, std::string_view name) {
    GameObject* o = root.FindDeep(name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) spdlog::warn("settings: no element \"{}\"", name);
    return HandleOf(c);
}

// Keeps the picture already there when the image was not found or no sprite was given.
void SetSprite(const Handle<Image>& image, const Sprite* sprite) {
    if (image && sprite) image->sprite = sprite;
}
}  // namespace

void Settings::Awake() {
    // A second copy does not take the place of a live one. The destroyed() test lets a new pop-up
    // take over from one that is already destroyed but still registered here.
    if (!Instance || Instance->gameObject().destroyed()) Instance = this;
    FindElements();
    // The art starts with a clear background and a panel of zero size: fade in, then spring the panel open.
    if (background && panel) {
        // The callback holds a handle instead of a plain pointer, because the pop-up can be gone
        // before the animation ends; the buttons are then not wired.
        popup::Open(gameObject(), *background, *panel, [h = HandleTo(this)] {
            if (Settings* s = h.get()) s->WireButtons();
        });
    } else {
        // Without both parts there is no animation whose end could wire the buttons, so it happens
        // at once.
        WireButtons();
    }
    FollowAccount();
    OpenScreen(kMenu);
    ShowToggleIcons();
    ShowLanguageMarks(StoredPrefs::GetInt("language"));
}

void Settings::OnDestroy() {
    // The comparison keeps a copy that never became the instance, or one already replaced, from
    // clearing the pointer of the live pop-up.
    if (Instance == this) Instance = nullptr;
}

void Settings::FollowAccount() {
    // Only the menu's own pop-up follows the account; another copy (a broken scene) stays as it is.
    Notice<SignedIn>::Subscribe(*this, [this](const SignedIn& s) {
        // Tested when the notice arrives, not when subscribing, since which pop-up is the menu's
        // live one can change in between.
        if (!Menu::IsPopup(gameObject())) return;
        // A waiting daily reward is decided first, so it closes the pop-up even after a sign-in by
        // hand. A sign-in with neither flag changes nothing.
        if (s.dailyWaiting)
            GameObject::Destroy(gameObject());  // the menu opens the daily reward
        else if (s.byHand)
            DrawProfile();
    });
    Notice<SignedUp>::Subscribe(*this, [this](const SignedUp&) {
        if (Menu::IsPopup(gameObject())) ProfileSigninBtn();
    });
    Notice<SignedOut>::Subscribe(*this, [this](const SignedOut&) {
        if (Menu::IsPopup(gameObject())) DrawProfile();
    });
    // The server's figures after a match (the answer may come once the menu is already open).
    Notice<OwnRecordChanged>::Subscribe(*this, [this](const OwnRecordChanged&) {
        if (Menu::IsPopup(gameObject())) DrawProfile();
    });
}

// Fills only the handles that are still empty, so those set beforehand are kept.
void Settings::FindElements() {
    GameObject& root = gameObject();
    auto handleOf = [](GameObject* o) { return o ? o->handle() : Handle<GameObject>(); };
    if (!background) background = handleOf(root.GetChild(0));
    if (!panel) panel = handleOf(root.GetChild(1));
    if (screens.empty())
        for (const char* name : kSubScreenNames) {
            GameObject* s = root.FindDeep(name);
            if (!s) spdlog::warn("settings: no sub-screen \"{}\"", name);
            // Pushed even when the sub-screen was not found, so the later ones keep their places:
            // without "LanguageScreen", "ProfileScreen" is still at index 2.
            screens.push_back(handleOf(s));
        }
    if (!controlImg) controlImg = ComponentAt<Image>(root, "controlImg");
    if (!soundImg) soundImg = ComponentAt<Image>(root, "soundImg");
    if (!musicImg) musicImg = ComponentAt<Image>(root, "musicImg");
    if (!signinUsernameEmail) signinUsernameEmail = ComponentAt<InputField>(root, "signinUsernameEmail");
    if (!signinPassword) signinPassword = ComponentAt<InputField>(root, "signinPassword");
    if (!signupNameSurname) signupNameSurname = ComponentAt<InputField>(root, "signupNameSurname");
    if (!signupUsername) signupUsername = ComponentAt<InputField>(root, "signupUsername");
    if (!signupEmail) signupEmail = ComponentAt<InputField>(root, "signupEmail");
    if (!signupPassword) signupPassword = ComponentAt<InputField>(root, "signupPassword");
}

void Settings::WireButtons() {
    // Wiring happens once; a later call returns here.
    if (opened_) return;
    opened_ = true;
    auto wire = [this](const char* name, void (Settings::*action)()) {
        GameObject* o = gameObject().FindDeep(name);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) {
            spdlog::warn("settings: no button \"{}\"", name);
            return;
        }
        // Earlier listeners are dropped so that a press runs this action alone.
        b->RemoveAllListeners();
        b->AddListener([this, action] { (this->*action)(); });
    };
    wire("CloseBtn", &Settings::CloseBtn);
    wire("ControlsBtn", &Settings::ControlsBtn);
    wire("SoundBtn", &Settings::SoundBtn);
    wire("MusicBtn", &Settings::MusicBtn);
    wire("LanguageBtn", &Settings::LanguageBtn);
    wire("SpeakerBtn", &Settings::SpeakerBtn);
    wire("SupportBtn", &Settings::SupportBtn);
    wire("ProfileBtn", &Settings::ProfileBtn);
    wire("PrivacyPolicyBtn", &Settings::PrivacyPolicyBtn);
    wire("ProfileSigninBtn", &Settings::ProfileSigninBtn);
    wire("ProfileSignupBtn", &Settings::ProfileSignupBtn);
    wire("ProfileSigninOkeyBtn", &Settings::ProfileSigninOkeyBtn);
    wire("ProfileSignupOkeyBtn", &Settings::ProfileSignupOkeyBtn);
    wire("ProfileSignoutBtn", &Settings::ProfileSignoutBtn);
    wire("ProfileFacebookBtn", &Settings::ProfileFacebookBtn);
    // Enter in a form's field confirms that form, as its button would.
    for (InputField* f : {signinUsernameEmail.get(), signinPassword.get()})
        if (f) f->onSubmit = [this] { ProfileSigninOkeyBtn(); };
    for (InputField* f :
         {signupNameSurname.get(), signupUsername.get(), signupEmail.get(), signupPassword.get()})
        if (f) f->onSubmit = [this] { ProfileSignupOkeyBtn(); };
    // The language options pass their place in the list.
    if (GameObject* list = gameObject().FindDeep("LanguageList"))
        for (size_t i = 0; i < list->childCount(); ++i)
            if (Button* b = list->GetChild(i)->GetComponent<Button>()) {
                b->RemoveAllListeners();
                // The index is copied into each listener, so the third option calls
                // ChangeLanguage(2). Reordering the list's children therefore changes what a
                // stored number means.
                b->AddListener([this, i] { ChangeLanguage(static_cast<int>(i)); });
            }
}

// With four sub-screens, id 2 switches them off, off, on, off. An id outside the list hides them
// all and is still recorded as shown.
void Settings::OpenScreen(int id) {
    for (size_t i = 0; i < screens.size(); ++i)
        if (screens[i]) screens[i]->SetActive(static_cast<int>(i) == id);
    shown_ = id;
    if (id == kProfile) DrawProfile();
}

void Settings::CloseBtn() {
    // Ignores presses while a tween runs, so a second press cannot start another closing animation
    // over the first.
    if (AnimationRunning()) return;
    // From a sub-screen, closing takes two presses: the first returns to the settings menu, the
    // second closes the pop-up.
    if (shown_ != kMenu) {
        OpenScreen(kMenu);
        return;
    }
    if (!panel || !background) {
        GameObject::Destroy(gameObject());
        return;
    }
    popup::CloseAndDestroy(gameObject(), *background, *panel);
}

void Settings::ShowToggleIcons() {
    // The value 1 selects the right side here and the "off" pictures below; any other value
    // selects the opposite one.
    SetSprite(controlImg, StoredPrefs::GetInt("control") == 1 ? controlRight : controlLeft);
    SetSprite(soundImg, StoredPrefs::GetInt("sound") == 1 ? soundOff : soundOn);
    SetSprite(musicImg, StoredPrefs::GetInt("music") == 1 ? musicOff : musicOn);
}

void Settings::ControlsBtn() {
    // Must come before the icons are redrawn, as they read the preference back. The three toggles
    // have no animation guard, so they also work while a tween runs.
    StoredPrefs::ToggleInt("control");
    ShowToggleIcons();
}

void Settings::SoundBtn() {
    StoredPrefs::ToggleInt("sound");
    ShowToggleIcons();
    // CheckSound applies the stored preference, so it has to follow the toggle.
    if (Menu::Instance) Menu::Instance->CheckSound();
}

void Settings::MusicBtn() {
    int muted = StoredPrefs::ToggleInt("music");
    ShowToggleIcons();
    // Without a music player the choice is still stored and its icon changes.
    if (AudioSource* music = MusicPlayer()) music->mute = muted == 1;
}

void Settings::Announce(const char* text) {
    // An open notification keeps a tween running, so repeated presses do not pile up announcements
    // behind it.
    if (AnimationRunning()) return;
    if (Menu::Instance) Menu::Instance->ShowNotification(text);
}

void Settings::LanguageBtn() {
    Announce("BİRDEN FAZLA DİL YAKINDA EKLENECEK");
}

void Settings::SpeakerBtn() {
    Announce("SPİKER YAKINDA EKLENECEK");
}

void Settings::SupportBtn() {
    Announce("DESTEK SİSTEMİ YAKINDA EKLENECEK");
}

void Settings::ProfileBtn() {
    if (AnimationRunning()) return;
    OpenScreen(kProfile);
}

void Settings::PrivacyPolicyBtn() {
    if (AnimationRunning()) return;
    OpenScreen(kPrivacy);
}

void Settings::ChangeLanguage(int id) {
    // Choosing the option already stored writes nothing and leaves the marks alone.
    if (id == StoredPrefs::GetInt("language")) return;
    StoredPrefs::SetInt("language", id);
    ShowLanguageMarks(id);
}

// The first child of each option is its mark: in a list of three, id 1 gives off, on, off. An id
// beyond the list clears every mark, and an option without children is skipped.
void Settings::ShowLanguageMarks(int id) {
    GameObject* list = gameObject().FindDeep("LanguageList");
    if (!list) return;
    for (size_t i = 0; i < list->childCount(); ++i)
        if (GameObject* mark = list->GetChild(i)->GetChild(0)) mark->SetActive(static_cast<int>(i) == id);
}

void Settings::Register() {
    templates::RegisterComponent(
        "Settings", [](GameObject& o, const nlohmann::json& props, std::string& error) -> Component* {
            engine::PropertyReader rd{props, engine::PropertyReader::kNoElement, error};
            const Sprite *cl = nullptr, *cr = nullptr, *son = nullptr, *soff = nullptr, *mon = nullptr,
                         *moff = nullptr, *win = nullptr, *lose = nullptr, *draw = nullptr, *ta = nullptr,
                         *ti = nullptr;
            // Every sprite is read into a local before the component is added, so a bad reference
            // leaves no half-filled Settings on the object. The chain stops at the first failure.
            if (!rd.SpriteRef("controlLeft", cl) || !rd.SpriteRef("controlRight", cr) ||
                !rd.SpriteRef("soundOn", son) || !rd.SpriteRef("soundOff", soff) ||
                !rd.SpriteRef("musicOn", mon) || !rd.SpriteRef("musicOff", moff) ||
                !rd.SpriteRef("winSprite", win) || !rd.SpriteRef("loseSprite", lose) ||
                !rd.SpriteRef("drawSprite", draw) || !rd.SpriteRef("tabActive", ta) ||
                !rd.SpriteRef("tabInactive", ti))
                return nullptr;
            auto& s = o.AddComponent<Settings>();
            s.controlLeft = cl;
            s.controlRight = cr;
            s.soundOn = son;
            s.soundOff = soff;
            s.musicOn = mon;
            s.musicOff = moff;
            s.winSprite = win;
            s.loseSprite = lose;
            s.drawSprite = draw;
            s.tabActive = ta;
            s.tabInactive = ti;
            return &s;
        });
    using templates::DeclareElements;
    // The names declared from here on repeat those looked up in FindElements and WireButtons, so a
    // renamed element has to change in both places.
    DeclareElements("Settings",
                    {"SettingsMenu", "LanguageScreen", "ProfileScreen", "PrivacyScreen", "SigninForm",
                     "SignupForm", "SignedOutPanel", "SignedInPanel", "LanguageList/*:button"});
    // The two profile form buttons are declared here as images and again below as buttons, since
    // each entry names one kind.
    DeclareElements("Settings", {"controlImg:image", "soundImg:image", "musicImg:image",
                                 "ProfileSigninBtn:image", "ProfileSignupBtn:image"});
    DeclareElements("Settings",
                    {"signinUsernameEmail:input", "signinPassword:input", "signupNameSurname:input",
                     "signupUsername:input", "signupEmail:input", "signupPassword:input"});
    // These are the fifteen names WireButtons passes to its helper.
    DeclareElements(
        "Settings",
        {"CloseBtn:button", "ControlsBtn:button", "SoundBtn:button", "MusicBtn:button", "LanguageBtn:button",
         "SpeakerBtn:button", "SupportBtn:button", "ProfileBtn:button", "PrivacyPolicyBtn:button",
         "ProfileSigninBtn:button", "ProfileSignupBtn:button", "ProfileSigninOkeyBtn:button",
         "ProfileSignupOkeyBtn:button", "ProfileSignoutBtn:button", "ProfileFacebookBtn:button"});
    DeclareElements("Settings", {"SignedInPanel//nameSurnameText:text", "SignedInPanel//usernameText:text",
                                 "SignedInPanel//emailText:text", "SignedInPanel//passwordText:text",
                                 "SignedInPanel//countryText:text", "SignedInPanel//teamText:text",
                                 "SignedInPanel//leagueText:text", "SignedInPanel//winText:text",
                                 "SignedInPanel//loseText:text", "SignedInPanel//gameText:text",
                                 "SignedInPanel//winRateText:text", "SignedInPanel//LastMatches/*:image",
                                 "SignedInPanel//noMatchesText"});
}
