#pragma once

// What the play screen reads from and asks of the rest of the client: the client state, the connection's
// requests, the game tables and the menu shell. Kept in one place so the screen's files read like its
// behaviour.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/Socket.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

namespace play {

// The signed-in user's record, or nullptr while signed out.
const net::Json* User();
// The stored room record, or nullptr when the user is in no room.
const net::Json* Room();
// The user's side in the stored room ("red" or "blue"), "" when none.
std::string Team();
// The connection's socket identifier ("" while not connected).
std::string OwnSocketId();
// Users online as last reported by the server.
int OnlineCount();
// The friends list (accepted friends), or nullptr while signed out.
const net::Json* FriendsList();

void RequestUserLeagues(int leagueID);
void RequestMatchFind();
void RequestRoomLeave();
void RequestTrainingPlay();
void RequestMatchInvite(std::int32_t id, const std::string& name, const std::string& rname);
void RequestMatchInviteAccept(std::int32_t id, const std::string& name, const std::string& rname);

// League `le` (1..25): its name and icon; outside that range "" and the fallback icon.
std::string LeagueName(int le);
const engine::Sprite* LeagueIcon(int le);
// The picture of a disc number in decimal; a text that is no known disc gives the fallback picture.
const engine::Sprite* DiscSprite(std::string_view d);
// A sprite of the loaded art by name ("ui/status-online"), or nullptr.
const engine::Sprite* SpriteNamed(const std::string& name);
// Team icon `icon` (0..19); outside that range nullptr.
const engine::Sprite* TeamIcon(int icon);
// The flag of a country code; an unknown code gives the neutral flag.
const engine::Sprite* CountryFlag(std::string_view code);

void ShowNotification(const std::string& msg);
void OpenMenuScreen(int id);
// The canvas the play screen lives on (its pop-ups are created there).
engine::GameObject* MenuCanvas(engine::GameObject& screen);
// Loads the match scene "Online".
void EnterMatch();

}  // namespace play
