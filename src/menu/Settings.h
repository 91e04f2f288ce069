#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
class Image;
class InputField;
struct Sprite;
}  // namespace engine

// The settings pop-up (menu screen 2): the toggles for control side, sound and music, three announcements,
// the profile with the account forms, the privacy policy and the language list, one sub-screen at a time.
class Settings : public engine::Component {
  public:
    enum SubScreen { kMenu = 0, kLanguage = 1, kProfile = 2, kPrivacy = 3 };

    // The live settings pop-up, or nullptr when none is open.
    static Settings* Instance;

    std::vector<engine::Handle<engine::GameObject>> screens;  // the sub-screens, by SubScreen id
    engine::Handle<engine::GameObject> background;  // the dimming background (first element of the art)
    engine::Handle<engine::GameObject> panel;       // the panel holding the sub-screens (second element)

    engine::Handle<engine::Image> controlImg;
    engine::Handle<engine::Image> soundImg;
    engine::Handle<engine::Image> musicImg;
    const engine::Sprite* controlLeft = nullptr;
    const engine::Sprite* controlRight = nullptr;
    const engine::Sprite* soundOn = nullptr;
    const engine::Sprite* soundOff = nullptr;
    const engine::Sprite* musicOn = nullptr;
    const engine::Sprite* musicOff = nullptr;

    // The account forms and the profile's last-matches pictures.
    engine::Handle<engine::InputField> signinUsernameEmail;
    engine::Handle<engine::InputField> signinPassword;
    engine::Handle<engine::InputField> signupNameSurname;
    engine::Handle<engine::InputField> signupUsername;
    engine::Handle<engine::InputField> signupEmail;
    engine::Handle<engine::InputField> signupPassword;
    const engine::Sprite* winSprite = nullptr;
    const engine::Sprite* loseSprite = nullptr;
    const engine::Sprite* drawSprite = nullptr;
    const engine::Sprite* tabActive = nullptr;  // the front tab of the profile's two forms
    const engine::Sprite* tabInactive = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows sub-screen `id` and hides the others; the profile is drawn as it opens.
    void OpenScreen(int id);
    int shownScreen() const { return shown_; }
    // Back to the settings menu, or (on it) closes the pop-up with its animation.
    void CloseBtn();

    // The toggles: write the opposite value of their preference, flush at once and apply it.
    void ControlsBtn();
    void SoundBtn();
    void MusicBtn();
    // Announcements of features to come.
    void LanguageBtn();
    void SpeakerBtn();
    void SupportBtn();
    void ProfileBtn();
    void PrivacyPolicyBtn();
    // Chooses option `id` of the language list (stored; every text stays Turkish).
    void ChangeLanguage(int id);

    // The account operations of the profile sub-screen.
    void ProfileSigninBtn();
    void ProfileSignupBtn();
    void ProfileSigninOkeyBtn();
    void ProfileSignupOkeyBtn();
    void ProfileSignoutBtn();
    void ProfileFacebookBtn();
    // Shows the signed-out forms or the signed-in profile filled from the user record.
    void DrawProfile();

    static void Register();

  private:
    void FindElements();
    void WireButtons();
    void ShowToggleIcons();
    void ShowLanguageMarks(int id);
    void Announce(const char* text);
    void ShowForm(bool signup);
    // Redraws itself on the account's sign-in, sign-up and sign-out, and on its new match figures.
    void FollowAccount();
    void DrawSignedIn(engine::GameObject& signedIn);
    bool opened_ = false;  // the opening animation has completed
    int shown_ = kMenu;
};
