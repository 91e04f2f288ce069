/*
 * Drives the settings pop-up through its buttons and fields and checks what comes out: stored
 * preferences, sprites and texts on the canvas, and frames emitted on the socket. Most tests begin
 * with OpenSettings, because buttons react only once the opening animation is over, and then act
 * through Click and TypeInto. Server answers arrive the other way, through ServerSignsIn or an
 * injected event followed by a frame. The tests and the pop-up meet in Settings::Instance,
 * StoredPrefs and UserManager, so the order in which these are set, opened and drawn matters.
 */
#include <algorithm>

#include "MenuSceneFixture.h"
#include "engine/Camera.h"

using namespace engine;

namespace {
// The name must belong to an object that has an Image: neither lookup is checked, so a wrong name
// crashes the test instead of failing an expectation.
const Sprite* SpriteOf(GameObject& root, std::string_view name) {
    return root.FindDeep(name)->GetComponent<Image>()->sprite;
}
}  // namespace

class SettingsTest : public MenuSceneTest {
  protected:
    // Opens the settings pop-up and waits until its opening animation is over.
    Settings& OpenSettings() {
        // The opening takes a little over 0.6 s of run time. The tween count then proves that
        // nothing is still moving, so a Click that follows meets wired buttons.
        Menu::Instance->OpenScreen(Menu::kSettings);
        RunFor(0.62);
        EXPECT_EQ(Tween::RunningCount(), 0);
        return *Settings::Instance;
    }
    // Looks the pop-up up afresh on each call, so it follows Settings::Instance when another
    // pop-up is opened. It must not be called once the pop-up has closed, as Instance is null
    // then.
    GameObject& popup() { return Settings::Instance->gameObject(); }
    void TypeInto(std::string_view field, std::string_view text) {
        popup().FindDeep(field)->GetComponent<InputField>()->SetText(std::string(text));
    }
    std::string FieldText(std::string_view field) {
        return popup().FindDeep(field)->GetComponent<InputField>()->text();
    }
    // Takes the last live notification in child order and skips those already marked as destroyed.
    // With none open it returns an empty text, so a comparison fails instead of crashing.
    std::string LastNotification() {
        GameObject* last = nullptr;
        for (auto& c : canvas().children())
            if (c->name() == "Notification" && !c->destroyed()) last = c.get();
        return last ? last->FindDeep("NotificationText")->GetComponent<Text>()->text : "";
    }
    // Destroy is called while the children are being walked, and the frame afterwards lets the
    // removal finish. Without that frame a closed notification could still be counted by the next
    // step.
    void CloseNotifications() {
        for (auto& c : canvas().children())
            if (c->name() == "Notification") GameObject::Destroy(c.get());
        app->Frame(0.02f);
    }
};

// The background fades in first and the panel grows after it. Halfway through, at 0.3 s, the
// background has its 0.5 alpha while the panel is still below half its size.
TEST_F(SettingsTest, OpensWithItsAnimationOnTheSettingsMenuAndWiresButtonsOnlyThen) {
    Menu::Instance->OpenScreen(Menu::kSettings);
    Settings& s = *Settings::Instance;
    EXPECT_FLOAT_EQ(s.background->GetComponent<Image>()->color.a, 0.0f);
    EXPECT_FLOAT_EQ(s.panel->localScale.x, 0.0f);
    EXPECT_EQ(s.shownScreen(), Settings::kMenu);
    // The click has to fall before any time has run. The preference staying at 0 shows that it was
    // ignored, and the same click at the end of the test stores 1.
    Click("MusicBtn");  // not wired yet
    EXPECT_EQ(StoredPrefs::GetInt("music"), 0);
    RunFor(0.3);
    EXPECT_NEAR(s.background->GetComponent<Image>()->color.a, 0.5f, 1e-4f);
    EXPECT_LT(s.panel->localScale.x, 0.5f);  // the panel has only just started
    // Together with the 0.3 s above this makes the 0.62 s that OpenSettings waits.
    RunFor(0.32);
    EXPECT_FLOAT_EQ(s.panel->localScale.x, 1.0f);
    EXPECT_TRUE(popup().FindDeep("SettingsMenu")->activeSelf());
    for (const char* hidden : {"LanguageScreen", "ProfileScreen", "PrivacyScreen"})
        EXPECT_FALSE(popup().FindDeep(hidden)->activeSelf()) << hidden;
    // A fresh install: left-hand controls, sound and music on.
    EXPECT_EQ(SpriteOf(popup(), "controlImg"), s.controlLeft);
    EXPECT_EQ(SpriteOf(popup(), "soundImg"), s.soundOn);
    EXPECT_EQ(SpriteOf(popup(), "musicImg"), s.musicOn);
    Click("MusicBtn");
    EXPECT_EQ(StoredPrefs::GetInt("music"), 1);
}

// Each toggle goes from 0 to 1 and back through its button, and after each click the preference,
// the icon and the effect are checked together.
TEST_F(SettingsTest, TogglesFlipTheirPreferenceShowItAndApplyItAtOnce) {
    Settings& s = OpenSettings();
    struct Toggle {
        const char* button;
        const char* pref;
        const char* icon;
        const Sprite* off;              // the icon for 0
        const Sprite* on;               // the icon for 1
        // Left empty for the controls, whose effect is not checked here. Calling an empty
        // std::function throws, so the loop tests it first.
        std::function<bool()> applied;  // the value is in effect (true for 1)
    };
    // For sound and music a stored 1 means muted, so their Off sprites stand in the `on` column
    // and `applied` reads the mute flag.
    const Toggle toggles[] = {
        {"ControlsBtn", "control", "controlImg", s.controlLeft, s.controlRight, nullptr},
        {"SoundBtn", "sound", "soundImg", s.soundOn, s.soundOff,
         [] { return Menu::Instance->generalSound->mute; }},
        {"MusicBtn", "music", "musicImg", s.musicOn, s.musicOff, [] { return MusicPlayer()->mute; }},
    };
    for (const Toggle& t : toggles) {
        Click(t.button);
        EXPECT_EQ(StoredPrefs::GetInt(t.pref), 1) << t.pref;
        EXPECT_EQ(SpriteOf(popup(), t.icon), t.on) << t.pref;
        if (t.applied) {
            EXPECT_TRUE(t.applied()) << t.pref;
        }
        Click(t.button);
        EXPECT_EQ(StoredPrefs::GetInt(t.pref), 0) << t.pref;
        EXPECT_EQ(SpriteOf(popup(), t.icon), t.off) << t.pref;
        if (t.applied) {
            EXPECT_FALSE(t.applied()) << t.pref;
        }
        // Written behind the pop-up's back, so the click has to read the stored value. A
        // remembered 0 would turn into 1, and a flip computed as 1 minus the value would give -6.
        StoredPrefs::SetInt(t.pref, 7);  // anything but 0 turns into 0
        Click(t.button);
        EXPECT_EQ(StoredPrefs::GetInt(t.pref), 0) << t.pref;
    }
    // Music was muted and unmuted above, and the player must have kept running through both.
    EXPECT_TRUE(MusicPlayer()->isPlaying()) << "muting never stops the music";
}

// One button does two jobs: on a sub-screen it returns to the menu, and on the menu it closes the
// whole pop-up.
TEST_F(SettingsTest, TheCloseButtonStepsBackToTheMenuAndThenClosesThePopup) {
    OpenSettings();
    Click("ProfileBtn");
    EXPECT_EQ(Settings::Instance->shownScreen(), Settings::kProfile);
    EXPECT_TRUE(popup().FindDeep("ProfileScreen")->activeSelf());
    EXPECT_FALSE(popup().FindDeep("SettingsMenu")->activeSelf());
    Click("CloseBtn");
    EXPECT_EQ(Settings::Instance->shownScreen(), Settings::kMenu);
    Click("PrivacyPolicyBtn");
    EXPECT_EQ(Settings::Instance->shownScreen(), Settings::kPrivacy);
    EXPECT_FALSE(TextOf("PrivacyText").text.empty());
    Click("CloseBtn");
    EXPECT_EQ(Settings::Instance->shownScreen(), Settings::kMenu);
    Click("CloseBtn");
    // Taken while the pop-up still exists, since Settings::Instance becomes null once it has
    // closed.
    GameObject* panel = Settings::Instance->panel.get();
    RunFor(0.3);
    EXPECT_NEAR(panel->localScale.x, 0.0f, 1e-4f);
    Click("CloseBtn");  // ignored while it closes
    // The panel has shrunk after 0.3 s, but the pop-up lives on until the background is done as
    // well. The extra frame then lets its destruction finish.
    RunFor(0.32);
    app->Frame(0.02f);
    EXPECT_EQ(Settings::Instance, nullptr);
    EXPECT_EQ(CountNamed("Settings"), 0);
    EXPECT_EQ(CurrentScreen(), "Main");
}

// Three buttons lead to no screen of their own yet and answer with a notification instead.
TEST_F(SettingsTest, AnnouncementsShowTheirComingSoonTextAndStayOnTheMenu) {
    OpenSettings();
    struct Case {
        const char* button;
        const char* text;
    };
    for (const Case& c : {Case{"LanguageBtn", "BİRDEN FAZLA DİL YAKINDA EKLENECEK"},
                          Case{"SpeakerBtn", "SPİKER YAKINDA EKLENECEK"},
                          Case{"SupportBtn", "DESTEK SİSTEMİ YAKINDA EKLENECEK"}}) {
        Click(c.button);
        EXPECT_EQ(LastNotification(), c.text);
        EXPECT_EQ(Settings::Instance->shownScreen(), Settings::kMenu);
        Click(c.button);  // guarded while the notification is open
        EXPECT_EQ(CountNamed("Notification"), 1);
        // The next case needs an empty canvas: an open notification would either block the next
        // button or raise the count to 2.
        CloseNotifications();
    }
}

// Choosing a new language stores its index and moves the mark, while choosing the stored one must
// return without touching the list.
TEST_F(SettingsTest, ChangingTheLanguageStoresItAndMovesTheMarkButTheSameChoiceChangesNothing) {
    OpenSettings();
    // Opened directly, because the language button shows just an announcement.
    Settings::Instance->OpenScreen(Settings::kLanguage);
    GameObject* list = popup().FindDeep("LanguageList");
    // An assertion, not an expectation, because the rows 0 and 1 are dereferenced below.
    ASSERT_GE(list->childCount(), 2u);
    // The mark is the first child of each language row.
    auto mark = [&](size_t i) { return list->GetChild(i)->GetChild(0)->activeSelf(); };
    EXPECT_TRUE(mark(0));
    EXPECT_FALSE(mark(1));
    list->GetChild(1)->GetComponent<Button>()->Click();
    EXPECT_EQ(StoredPrefs::GetInt("language"), 1);
    EXPECT_FALSE(mark(0));
    EXPECT_TRUE(mark(1));
    // Row 0 is marked by hand so that a redraw would show. If ChangeLanguage(1) drew the marks
    // again, row 0 would lose its mark and the check below would fail.
    list->GetChild(0)->GetChild(0)->SetActive(true);  // the marks are left alone for the stored choice
    Settings::Instance->ChangeLanguage(1);
    EXPECT_TRUE(mark(0));
    EXPECT_TRUE(mark(1));
    EXPECT_EQ(StoredPrefs::GetInt("language"), 1);
}

// The rules run in a fixed order: empty fields, then the user name's length, then the password's.
// A refused form sends nothing and keeps its texts.
TEST_F(SettingsTest, SigninFormReportsTheFirstBrokenRuleOrSendsTheTextsAsTypedAndEmptiesTheFields) {
    OpenSettings();
    Click("ProfileBtn");
    struct Case {
        const char* user;
        const char* password;
        const char* shown;  // "" = sent
    };
    // In the second case both texts are too short and the user name is the one reported. The last
    // case passes with its spaces, emoji, quote and backslash: nothing is trimmed, and the last
    // two are escaped in the JSON.
    const Case cases[] = {
        {"", "", "LÜTFEN BOŞ ALANLARI DOLDURUN"},
        {"al", "x", "KULLANICI ADI EN AZ 3 KARAKTER OLMALI"},
        {"ali", "pw", "ŞİFRE EN AZ 3 KARAKTER OLMALI"},
        {" Ali 😀 ", "p\"w\\d", ""},
    };
    for (const Case& c : cases) {
        TypeInto("signinUsernameEmail", c.user);
        TypeInto("signinPassword", c.password);
        Click("ProfileSigninOkeyBtn");
        // Looks at the first character of the expected text, which is the terminating zero when
        // the form should be sent.
        if (*c.shown) {
            EXPECT_EQ(LastNotification(), c.shown);
            EXPECT_TRUE(socket->Emits().empty());
            EXPECT_EQ(FieldText("signinUsernameEmail"), c.user);  // kept for correcting
            EXPECT_EQ(FieldText("signinPassword"), c.password);
            CloseNotifications();
        } else {
            // Exactly one frame, as the three refused cases before it sent none.
            ASSERT_EQ(socket->Emits().size(), 1u);
            EXPECT_EQ(socket->LastEmit(),
                      R"(42["signin",{"type":0,"username":" Ali 😀 ","password":"p\"w\\d"}])");
            EXPECT_EQ(FieldText("signinUsernameEmail"), "");
            EXPECT_EQ(FieldText("signinPassword"), "");
        }
    }
}

TEST_F(SettingsTest, SignupFormReportsTheFirstBrokenRuleOrSendsAndEmptiesTheFields) {
    OpenSettings();
    Click("ProfileBtn");
    Click("ProfileSignupBtn");
    EXPECT_TRUE(popup().FindDeep("SignupForm")->activeSelf());
    EXPECT_FALSE(popup().FindDeep("SigninForm")->activeSelf());
    // Fills the four fields and submits, so each call is one complete attempt and leaves no text
    // from the one before.
    auto fill = [&](const char* ns, const char* u, const char* e, const char* p) {
        TypeInto("signupNameSurname", ns);
        TypeInto("signupUsername", u);
        TypeInto("signupEmail", e);
        TypeInto("signupPassword", p);
        Click("ProfileSignupOkeyBtn");
    };
    // Only the name breaks a rule here: "Al" has two characters, the other texts have three.
    fill("Al", "ali", "a@b", "pwd");
    EXPECT_EQ(LastNotification(), "LÜTFEN ADINIZI VE SOYADINIZI YAZIN");
    EXPECT_TRUE(socket->Emits().empty());
    CloseNotifications();
    // E-mail and password are both too short. The e-mail is reported, so it is checked before the
    // password.
    fill("Ali", "ali", "ab", "pw");
    EXPECT_EQ(LastNotification(), "E-POSTA ADRESİ GEÇERSİZ");
    CloseNotifications();
    // "abc" has no @ and still passes, so the e-mail rule does not ask for one.
    fill("Ali", "ali", "abc", "pwd");  // three characters each are enough
    ASSERT_EQ(socket->Emits().size(), 1u);
    // Worked out the same way for the expected frame, so the test does not depend on the language
    // of the machine it runs on.
    std::string country = Constants::ToCountryCode(DeviceLanguage());
    EXPECT_EQ(socket->LastEmit(), R"(42["signup",{"namesurname":"Ali","username":"ali","password":"pwd",)"
                                  R"("email":"abc","country":")" +
                                      country + R"("}])");
    for (const char* f : {"signupNameSurname", "signupUsername", "signupEmail", "signupPassword"})
        EXPECT_EQ(FieldText(f), "") << f;
    // The sign-up form is still in front at this point; the answer, handled by the next frame,
    // switches back to sign-in.
    socket->Inject("signup");
    app->Frame(0.02f);
    EXPECT_EQ(LastNotification(), "KAYIT OLUŞTURULDU. LÜTFEN GİRİŞ YAPIN");
    EXPECT_TRUE(popup().FindDeep("SigninForm")->activeSelf()) << "the answer brings the sign-in form forward";
}

TEST_F(SettingsTest, TheProfileShowsTheSignedInUser) {
    OpenSettings();
    Click("ProfileBtn");
    EXPECT_TRUE(popup().FindDeep("SignedOutPanel")->activeSelf());
    EXPECT_FALSE(popup().FindDeep("SignedInPanel")->activeSelf());
    // The profile is already open and showing the signed-out panel, so the checks below also prove
    // that the sign-in redraws it.
    ServerSignsIn(UserRecord());
    ASSERT_NE(Settings::Instance, nullptr) << "no daily reward: the pop-up stays";
    EXPECT_FALSE(popup().FindDeep("SignedOutPanel")->activeSelf());
    EXPECT_TRUE(popup().FindDeep("SignedInPanel")->activeSelf());
    EXPECT_EQ(TextOf("nameSurnameText").text, "Ali Veli");
    EXPECT_EQ(TextOf("usernameText").text, "ali");
    EXPECT_EQ(TextOf("emailText").text, "ali@example.com");
    EXPECT_EQ(TextOf("passwordText").text, "*****");
    EXPECT_EQ(TextOf("countryText").text, "TR");
    EXPECT_EQ(TextOf("teamText").text, "-");
    EXPECT_EQ(TextOf("leagueText").text, "ELMAS I");
    EXPECT_EQ(TextOf("winText").text, "10");
    EXPECT_EQ(TextOf("loseText").text, "4");
    EXPECT_EQ(TextOf("gameText").text, "16");
    EXPECT_EQ(TextOf("winRateText").text, "%57");
    Settings& s = *Settings::Instance;
    // The strip shows one slot per recent match, in the order of the record: a win is G, a loss M
    // and a draw B.
    GameObject* strip = popup().FindDeep("LastMatches");
    const Sprite* pictures[] = {s.winSprite, s.loseSprite, s.drawSprite};
    const char* letters[] = {"G", "M", "B"};
    for (size_t i = 0; i < 3; ++i) {
        GameObject* slot = strip->GetChild(i);
        EXPECT_TRUE(slot->activeSelf()) << i;
        EXPECT_EQ(slot->GetComponent<Image>()->sprite, pictures[i]) << i;
        EXPECT_EQ(slot->GetChild(0)->GetComponent<Text>()->text, letters[i]) << i;
    }
    // Slots beyond the three recorded matches stay hidden.
    for (size_t i = 3; i < strip->childCount(); ++i) EXPECT_FALSE(strip->GetChild(i)->activeSelf()) << i;
    // A credential as long as the server's remember-token is masked without filling the row.
    net::Json record = UserRecord();
    // 43 characters come out as ten stars, so the mask does not give the real length.
    record["pw"] = std::string(43, 'k');
    UserManager::Init(record);
    // Needed after Init, which is called here without a server answer that would redraw the
    // profile.
    Settings::Instance->DrawProfile();
    EXPECT_EQ(TextOf("passwordText").text, "**********");
}

// Back from a match, the answer about the user himself may come while the profile is open: it shows the
// server's figures at once. An answer about someone else leaves it as it is.
TEST_F(SettingsTest, TheOpenProfileShowsTheUsersNewFiguresAsSoonAsTheyCome) {
    ServerSignsIn(UserRecord());
    OpenSettings();
    Click("ProfileBtn");
    // Injects the same figures for the given id: five losses, where the signed-in record has four.
    // That makes the loss count tell whether the answer was used.
    auto answer = [this](int id) {
        socket->Inject("userInfo",
                       net::Json::parse(R"({"data":{"id":)" + std::to_string(id) +
                                        R"(,"u":"ali","ns":"Ali Veli","c":"TR","l":5,"lm":"l,w,l,d,",)"
                                        R"("wi":10,"lo":5,"wr":55.6,"ti":-1,"g":18,"dr":3,"lp":0}})"));
        app->Frame(0.02f);
    };
    // The signed-in user has id 12, so this answer is about someone else and the count stays at 4.
    answer(4);
    EXPECT_EQ(TextOf("loseText").text, "4");
    answer(12);
    EXPECT_EQ(TextOf("winText").text, "10");
    EXPECT_EQ(TextOf("loseText").text, "5");
    EXPECT_EQ(TextOf("gameText").text, "18");
    // The rate 55.6 is cut to 55, not rounded up to 56.
    EXPECT_EQ(TextOf("winRateText").text, "%55");
    EXPECT_EQ(TextOf("leagueText").text, "PLATİN V");
    GameObject* strip = popup().FindDeep("LastMatches");
    // Joins the letters of the visible slots in strip order, so "l,w,l,d," has to read MGMB.
    std::string letters;
    for (size_t i = 0; i < strip->childCount(); ++i)
        if (strip->GetChild(i)->activeSelf())
            letters += strip->GetChild(i)->GetChild(0)->GetComponent<Text>()->text;
    EXPECT_EQ(letters, "MGMB");
}

// Each case lays a patch over a fresh record and draws it. An unknown result still takes a slot, a
// missing trailing comma is accepted, seven results fill just five slots, and a league that is out
// of range or not a number gives an empty text.
TEST_F(SettingsTest, TheProfileCopesWithTeamsOddResultsAndOddRecords) {
    struct Case {
        const char* patch;
        const char* team;
        const char* league;
        std::vector<bool> visible;  // strip slots
    };
    const Case cases[] = {
        {R"({"t": 4, "tn": "Kartallar", "lm": "l,x,w,"})",
         "Kartallar",
         "ELMAS I",
         {true, true, true, false, false}},
        {R"({"t": 4, "lm": "d"})", "-", "ELMAS I", {true, false, false, false, false}},  // no team name known
        {R"({"le": 25, "lm": ""})", "-", "BRONZ V", {false, false, false, false, false}},
        {R"({"le": 99, "lm": "w,w,w,w,w,w,w,"})", "-", "", {true, true, true, true, true}},
        {R"({"le": "6", "w": "x", "wr": null, "ns": 5})", "-", "", {true, true, true, false, false}},
    };
    OpenSettings();
    Click("ProfileBtn");
    for (const Case& c : cases) {
        net::Json record = UserRecord();
        net::Json patch = net::Json::parse(c.patch);
        // Starting from a new record each time keeps one case's fields out of the next.
        for (auto& [k, v] : patch.items()) record[k] = v;
        UserManager::Init(record);
        Settings::Instance->DrawProfile();
        EXPECT_EQ(TextOf("teamText").text, c.team) << c.patch;
        EXPECT_EQ(TextOf("leagueText").text, c.league) << c.patch;
        GameObject* strip = popup().FindDeep("LastMatches");
        for (size_t i = 0; i < c.visible.size(); ++i)
            EXPECT_EQ(strip->GetChild(i)->activeSelf(), c.visible[i]) << c.patch << " slot " << i;
        // The "no matches" text has to appear exactly when no slot is visible, which is the case
        // with an empty "lm".
        bool none = std::none_of(c.visible.begin(), c.visible.end(), [](bool v) { return v; });
        EXPECT_EQ(popup().FindDeep("noMatchesText")->activeSelf(), none) << c.patch;
    }
    // "x" kept the picture and letter the slot had: the second slot of the first case was drawn from the
    // art's default (a draw dot, no letter) and was not changed.
    GameObject::Destroy(popup());
    // Lets the old pop-up go before a new one opens, so that the new strip has slots nothing has
    // drawn yet.
    app->Frame(0.02f);
    net::Json record = UserRecord();
    record["lm"] = "w,x,";
    // Set before the new profile is drawn, so "w,x," is the first result list this strip gets.
    UserManager::Init(record);
    OpenSettings();
    Settings::Instance->OpenScreen(Settings::kProfile);
    GameObject* slot = Settings::Instance->gameObject().FindDeep("LastMatches")->GetChild(1);
    EXPECT_TRUE(slot->activeSelf());
    EXPECT_EQ(slot->GetComponent<Image>()->sprite, app->resources().GetSprite("ui/dot-draw"));
    EXPECT_EQ(slot->GetChild(0)->GetComponent<Text>()->text, "");
}

// With "dai" set, the same sign-in that otherwise redraws the profile closes the pop-up and brings
// up the daily screen. It also stores autoLogin as 1.
TEST_F(SettingsTest, ADailyRewardAtAManualSigninClosesSettingsAndOpensTheDailyScreen) {
    OpenSettings();
    Click("ProfileBtn");
    net::Json record = UserRecord();
    record["dai"] = true;
    ServerSignsIn(record);
    app->Frame(0.02f);
    EXPECT_EQ(Settings::Instance, nullptr);
    EXPECT_EQ(CurrentScreen(), "Daily");
    EXPECT_EQ(StoredPrefs::GetInt("autoLogin"), 1);
}

// The request carries the user's own id, and the panels are checked once the server's answer has
// been handled.
TEST_F(SettingsTest, SigningOutSendsTheRequestAndTheAnswerShowsTheFormsAgain) {
    ServerSignsIn(UserRecord());
    OpenSettings();
    Click("ProfileBtn");
    EXPECT_TRUE(popup().FindDeep("SignedInPanel")->activeSelf());
    Settings::Instance->ProfileFacebookBtn();  // does nothing
    EXPECT_TRUE(socket->Emits().empty());
    Click("ProfileSignoutBtn");
    EXPECT_EQ(socket->LastEmit(), R"(42["signout",{"myID":12}])");
    socket->Inject("signout");
    app->Frame(0.02f);
    EXPECT_TRUE(popup().FindDeep("SignedOutPanel")->activeSelf());
    EXPECT_FALSE(popup().FindDeep("SignedInPanel")->activeSelf());
    // The main screen follows too: its coins fall back to 0 on signing out.
    EXPECT_EQ(TextOf("coinText").text, "0");
}

// Two pop-ups are open at once, and the answer has to reach the newer one.
TEST_F(SettingsTest, TheSigninAnswerRedrawsTheLastSettingsPopupOpened) {
    OpenSettings();
    Settings* first = Settings::Instance;
    first->OpenScreen(Settings::kProfile);
    GameObject* second = Menu::Instance->OpenScreen(Menu::kSettings);
    RunFor(0.62);
    second->GetComponent<Settings>()->OpenScreen(Settings::kProfile);
    ServerSignsIn(UserRecord());
    EXPECT_TRUE(second->FindDeep("SignedInPanel")->activeSelf());
    // Searched under `second`, because the first pop-up holds objects of the same names.
    EXPECT_EQ(second->FindDeep("usernameText")->GetComponent<Text>()->text, "ali");
}

TEST_F(SettingsTest, AnAutomaticSigninLeavesTheOpenProfileAsItIs) {
    // Set before the server's answer, since this preference makes the sign-in count as automatic
    // instead of done by hand.
    StoredPrefs::SetInt("autoLogin", 1);
    OpenSettings();
    Click("ProfileBtn");
    EXPECT_TRUE(popup().FindDeep("SignedOutPanel")->activeSelf());
    ServerSignsIn(UserRecord());
    EXPECT_TRUE(popup().FindDeep("SignedOutPanel")->activeSelf()) << "only a sign-in by hand redraws it";
    EXPECT_EQ(TextOf("coinText").text, "1500") << "the main screen under it still follows";
}
