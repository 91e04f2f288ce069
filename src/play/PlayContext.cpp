/*
 * Passes the play screen's reads and requests on to the client state, the connection, the constant
 * tables and the menu. Nothing is stored here, so each call sees the current state. Requests and
 * menu calls made while their target has no instance are dropped without a message, and reads then
 * give an empty or zero value.
 */
#include "PlayContext.h"

#include <spdlog/spdlog.h>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Resources.h"
#include "menu/Menu.h"

namespace play {

const net::Json* User() {
    // The caller borrows this pointer from UserManager, which keeps ownership. Fetch it again for
    // each use instead of storing it.
    return UserManager::user.get();
}

const net::Json* Room() {
    return UserManager::room.get();
}

std::string Team() {
    return UserManager::team.value_or(std::string());
}

std::string OwnSocketId() {
    return SocketManager::Instance ? SocketManager::Instance->SocketId() : std::string();
}

int OnlineCount() {
    // A 0 can also mean that there is no connection object, not only that nobody is counted.
    return SocketManager::Instance ? SocketManager::Instance->onlineCount : 0;
}

const net::Json* FriendsList() {
    return UserManager::acceptedFriends.get();
}

void RequestMatchInvite(std::int32_t id, const std::string& name, const std::string& rname) {
    if (SocketManager::Instance) SocketManager::Instance->MatchInvite(id, name, rname);
}

void RequestMatchInviteAccept(std::int32_t id, const std::string& name, const std::string& rname) {
    if (SocketManager::Instance) SocketManager::Instance->MatchInviteAccept(id, name, rname);
}

void RequestUserLeagues(int leagueID) {
    if (SocketManager::Instance) SocketManager::Instance->GetUserLeagues(leagueID);
}

void RequestMatchFind() {
    if (SocketManager::Instance) SocketManager::Instance->MatchFind();
}

void RequestRoomLeave() {
    if (SocketManager::Instance) SocketManager::Instance->RoomLeave();
}

void RequestTrainingPlay() {
    if (SocketManager::Instance) SocketManager::Instance->TrainingPlay();
}

std::string LeagueName(int le) {
    return Constants::LeagueName(le);
}

const engine::Sprite* LeagueIcon(int le) {
    return Constants::LeagueIcon(le);
}

const engine::Sprite* DiscSprite(std::string_view d) {
    return Constants::Disc(d);
}

const engine::Sprite* SpriteNamed(const std::string& name) {
    return engine::App::Get().resources().GetSprite(name);
}

const engine::Sprite* TeamIcon(int icon) {
    // The check keeps a bad index from reaching the table. The invite list relies on it: it passes
    // -1 for a friend without an icon and gets nullptr.
    if (icon < 0 || icon >= Constants::kTeamIconCount) return nullptr;
    return Constants::TeamIcon(icon);
}

const engine::Sprite* CountryFlag(std::string_view code) {
    return Constants::countryFlag(code);
}

void ShowNotification(const std::string& msg) {
    if (Menu::Instance) Menu::Instance->ShowNotification(msg);
}

void OpenMenuScreen(int id) {
    if (Menu::Instance) Menu::Instance->OpenScreen(id);
}

engine::GameObject* MenuCanvas(engine::GameObject& screen) {
    // Screens are created on the menu's canvas, so the play screen's parent is that canvas.
    return screen.parent();
}

void EnterMatch() {
    auto& scenes = engine::App::Get().scenes();
    // Tested before loading, so a missing scene leaves the user in a working menu with an error in
    // the log.
    if (!scenes.HasScene("Online")) {
        spdlog::error("play: the match scene \"Online\" is missing; staying in the menu");
        return;
    }
    // The main screen's scene change, made here because the main screen is closed while this one shows.
    if (!scenes.loadPending()) scenes.LoadScene("Online");
}

}  // namespace play
