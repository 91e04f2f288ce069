// Sign-up, sign-in and sign-out: the requests, the state and preference parts of their answers, and the
// re-sign-in that the connection sends first whenever it comes back after a loss.
#include <spdlog/spdlog.h>

#include "connection/ClientNotices.h"
#include "connection/Constants.h"
#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/Notice.h"

namespace {

net::Json SigninPayload(const std::string& username, const std::string& password) {
    net::Json payload = net::Json::object();
    payload["type"] = 0;
    payload["username"] = username;
    payload["password"] = password;
    return payload;
}

// The name of the flag picture for this device's country, as the server keeps it for the account.
std::string SignupCountry() {
    std::string code = Constants::ToCountryCode(DeviceLanguage());
    const engine::Sprite* flag = Constants::countryFlag(code);
    return flag ? std::string(Constants::PictureName(flag)) : code;
}

}  // namespace

void SocketManager::Signin(const std::string& username, const std::string& password) {
    lastSigninByHand_ = !nextSigninAutomatic_;
    nextSigninAutomatic_ = false;
    Send("signin", SigninPayload(username, password));
}

void SocketManager::Signup(const std::string& namesurname, const std::string& username,
                           const std::string& email, const std::string& password) {
    net::Json payload = net::Json::object();
    payload["namesurname"] = namesurname;
    payload["username"] = username;
    payload["password"] = password;
    payload["email"] = email;
    payload["country"] = SignupCountry();
    Send("signup", payload);
}

void SocketManager::Signout() {
    SendMyIdOnly("signout");
}

void SocketManager::OnSignin(const net::Json& e) {
    EventPayload p("signin", e);
    const net::Json* data = p.Object("data");
    if (!p.ok()) return;
    EventPayload record("signin", *data);
    const std::string* u = record.String("u");
    const std::string* pw = record.String("pw");
    auto dai = record.Bool("dai");
    if (!record.ok()) return;
    std::string username = *u, credential = *pw;  // copied before the record moves into the state
    bool dailyWaiting = *dai;

    UserManager::Init(*data);
    // A sign-in by hand is remembered for the next start, even when an automatic one was refused
    // before it; the answer to an automatic one (at start, or sent again after a reconnect) is not.
    bool byHand = (lastSigninByHand_ && !resigning_) || StoredPrefs::GetInt("autoLogin") != 1;
    resigning_ = false;
    if (byHand) {
        // A sign-in by hand: remember the account for the next start.
        StoredPrefs::SetString("username", username);
        StoredPrefs::SetString("password", credential);
        StoredPrefs::SetInt("autoLogin", 1);
    }
    // A server that lost this connection (restart, network loss) no longer knows the user: sign in again
    // first thing on every reconnect, before any request kept while the connection was down.
    if (socketIO) socketIO->SetConnectPreamble("signin", SigninPayload(username, credential));
    // The main screen, the settings pop-up and the menu (the daily reward) show the rest.
    engine::Notice<SignedIn>::Publish({byHand, dailyWaiting});
}

void SocketManager::OnSignup(const net::Json&) {
    engine::Notice<SignedUp>::Publish({});
}

void SocketManager::OnSignout(const net::Json&) {
    UserManager::Clear();
    if (socketIO) socketIO->ClearConnectPreamble();
    StoredPrefs::DeleteKey("autoLogin");
    StoredPrefs::DeleteKey("username");
    StoredPrefs::DeleteKey("password");
    engine::Notice<SignedOut>::Publish({});
}
