// The account side of the settings pop-up: the sign-in and sign-up forms and the signed-in profile.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "AccountForms.h"
#include "Menu.h"
#include "Settings.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "net/Json.h"

using namespace engine;

namespace {
// A missing label is logged and skipped, so one gap in the art does not stop the rest of the
// profile from being filled.
void SetText(GameObject& root, std::string_view name, const std::string& value) {
    GameObject* o = root.FindDeep(name);
    if (Text* t = o ? o->GetComponent<Text>() : nullptr)
        t->text = value;
    else
        spdlog::warn("profile: no label \"{}\"", name);
}

// Returns a copy, or an empty string when GetString finds nothing for the key.
std::string StringField(const net::Json& user, std::string_view key) {
    const std::string* s = net::GetString(user, key);
    return s ? *s : std::string();
}

// A number that is not found is shown as "0".
std::string WholeNumber(const net::Json& user, std::string_view key) {
    auto v = net::GetInt(user, key);
    return std::to_string(v.value_or(0));
}

// A missing input reads like one left empty, so the form checks need no case of their own for it.
std::string FieldText(const Handle<InputField>& f) {
    return f ? f->text() : std::string();
}

void Clear(const Handle<InputField>& f) {
    if (f) f->SetText("");
}

// One asterisk per character of the credential, never the credential itself. The credential is the server's
// remember-token, dozens of characters long and unrelated to the password's length, so the mask stops at
// kMaxMask asterisks rather than shrinking the row to a smudge.
constexpr size_t kMaxMask = 10;
// A credential of 64 characters gives 10 asterisks, one of 4 gives 4, and an empty one gives an
// empty label. The length is counted in UTF-16 units, not bytes.
std::string PasswordMask(const std::string& credential) {
    return std::string(std::min(InputField::Utf16Length(credential), kMaxMask), '*');
}

void Notify(std::string_view code) {
    if (Menu::Instance) Menu::Instance->ShowNotification(code);
}
}  // namespace

// Keeps the forms and their tabs in step: ShowForm(true) shows the sign-up form, hides the sign-in
// form and gives the sign-up tab the active sprite. Missing pieces are skipped.
void Settings::ShowForm(bool signup) {
    GameObject& root = gameObject();
    if (GameObject* f = root.FindDeep("SigninForm")) f->SetActive(!signup);
    if (GameObject* f = root.FindDeep("SignupForm")) f->SetActive(signup);
    auto tab = [&](const char* name, bool front) {
        if (GameObject* t = root.FindDeep(name))
            if (Image* img = t->GetComponent<Image>()) {
                const Sprite* s = front ? tabActive : tabInactive;
                // Without a sprite from the template the tab keeps its present picture.
                if (s) img->sprite = s;
            }
    };
    tab("ProfileSigninBtn", !signup);
    tab("ProfileSignupBtn", signup);
}

// Besides the tab's button, the SignedUp notice and the screen hooks call this, so it must not
// rely on a press.
void Settings::ProfileSigninBtn() {
    ShowForm(false);
}

void Settings::ProfileSignupBtn() {
    ShowForm(true);
}

// Checks the form, then the connection, then sends. Both early returns leave the fields filled, so
// the player can correct or repeat the attempt without typing again.
void Settings::ProfileSigninOkeyBtn() {
    std::string user = FieldText(signinUsernameEmail), password = FieldText(signinPassword);
    // An empty code means the form passed; any other code goes to the notification and nothing is
    // sent.
    if (std::string_view code = SigninFormError(user, password); !code.empty()) {
        Notify(code);
        return;
    }
    if (!SocketManager::Instance) {
        spdlog::warn("sign-in: no connection object");
        return;
    }
    SocketManager::Instance->Signin(user, password);
    // Cleared as soon as the request is handed over, without waiting for the answer. A refused
    // sign-in therefore has to be typed again.
    Clear(signinUsernameEmail);
    Clear(signinPassword);
}

// Takes the same steps as the sign-in. The switch to the sign-in form does not happen here but
// when the SignedUp notice arrives.
void Settings::ProfileSignupOkeyBtn() {
    std::string ns = FieldText(signupNameSurname), user = FieldText(signupUsername),
                email = FieldText(signupEmail), password = FieldText(signupPassword);
    if (std::string_view code = SignupFormError(ns, user, email, password); !code.empty()) {
        Notify(code);
        return;
    }
    if (!SocketManager::Instance) {
        spdlog::warn("sign-up: no connection object");
        return;
    }
    SocketManager::Instance->Signup(ns, user, email, password);
    Clear(signupNameSurname);
    Clear(signupUsername);
    Clear(signupEmail);
    Clear(signupPassword);
}

// Nothing is redrawn here; the SignedOut notice leads to DrawProfile.
void Settings::ProfileSignoutBtn() {
    if (SocketManager::Instance) SocketManager::Instance->Signout();
}

void Settings::ProfileFacebookBtn() {}

// The presence of a user record alone decides which panel shows. With no record the signed-in
// labels are hidden and keep their old texts until the next drawing.
void Settings::DrawProfile() {
    GameObject* signedOut = gameObject().FindDeep("SignedOutPanel");
    GameObject* signedIn = gameObject().FindDeep("SignedInPanel");
    bool in = UserManager::user.get() != nullptr;
    if (signedOut) signedOut->SetActive(!in);
    if (signedIn) signedIn->SetActive(in);
    if (in && signedIn) DrawSignedIn(*signedIn);
}

// Needs a user record: the pointer is dereferenced without a test, which DrawProfile has made
// before calling.
void Settings::DrawSignedIn(GameObject& panel) {
    const net::Json& user = *UserManager::user.get();
    SetText(panel, "nameSurnameText", StringField(user, "ns"));
    SetText(panel, "usernameText", StringField(user, "u"));
    SetText(panel, "emailText", StringField(user, "e"));
    SetText(panel, "passwordText", PasswordMask(StringField(user, "pw")));
    SetText(panel, "countryText", StringField(user, "c"));
    auto team = net::GetInt(user, "t");
    const std::string* teamName = net::GetString(user, "tn");
    // A dash is shown when the team id is absent or -1, or when the name is missing; a name left
    // beside an id of -1 is not shown.
    SetText(panel, "teamText", !team || *team == -1 || !teamName ? std::string("-") : *teamName);
    SetText(panel, "leagueText", Constants::LeagueName(net::GetInt(user, "le").value_or(0)));
    SetText(panel, "winText", WholeNumber(user, "w"));
    SetText(panel, "loseText", WholeNumber(user, "l"));
    SetText(panel, "gameText", WholeNumber(user, "g"));
    // The percent sign goes in front, as Turkish writes it: 45 is shown as "%45".
    SetText(panel, "winRateText", "%" + WholeNumber(user, "wr"));

    // The strip is drawn afresh: slots of an earlier drawing do not linger.
    GameObject* strip = panel.FindDeep("LastMatches");
    if (!strip) return;
    for (size_t i = 0; i < strip->childCount(); ++i) strip->GetChild(i)->SetActive(false);
    std::string lm = StringField(user, "lm");
    // The entries are views into `lm`, so that string must stay alive and unchanged until the
    // slots are filled.
    std::vector<std::string_view> entries;
    // Splits at commas: "w,l," yields "w", "l" and an empty last piece. An empty string yields a
    // single empty piece, so at least one entry exists when the loop ends and back() below is
    // valid.
    for (size_t start = 0;;) {
        size_t comma = lm.find(',', start);
        entries.emplace_back(lm.data() + start, (comma == std::string::npos ? lm.size() : comma) - start);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Just the last piece is dropped: "w,,l" keeps its empty middle entry, which takes up a slot.
    if (entries.back().empty()) entries.pop_back();  // the piece after the final comma is no entry
    if (GameObject* none = panel.FindDeep("noMatchesText")) none->SetActive(entries.empty());
    // Stops at the shorter of the two: seven results in a strip of five slots show the first five.
    for (size_t i = 0; i < entries.size() && i < strip->childCount(); ++i) {
        GameObject* slot = strip->GetChild(i);
        slot->SetActive(true);
        const Sprite* picture = nullptr;
        const char* letter = nullptr;
        if (entries[i] == "w") picture = winSprite, letter = "G";
        if (entries[i] == "l") picture = loseSprite, letter = "M";
        if (entries[i] == "d") picture = drawSprite, letter = "B";
        if (!letter) continue;  // an unknown result leaves the slot's picture and letter as they were
        // The picture and the letter are set independently, so a result without a sprite still
        // gets its letter.
        if (Image* img = slot->GetComponent<Image>(); img && picture) img->sprite = picture;
        if (GameObject* l = slot->GetChild(0))
            if (engine::Text* t = l->GetComponent<engine::Text>()) t->text = letter;
    }
}
