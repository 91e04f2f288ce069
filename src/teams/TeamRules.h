#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/Socket.h"

// The rules of the team screens that depend only on data: id lists, the join button, list heights,
// the name checks. No engine object is touched here.
namespace teams {

constexpr int kTeamSize = 30;  // a team with this many members is full

// Whether the id list ("12,345,") holds `id`: entries are the pieces followed by a comma, and those that are
// not decimal whole numbers hold nothing.
bool IdListHolds(std::string_view list, std::int32_t id);

// How a team's join button shows for the signed-in `user` (the user record): usable only by a user in no
// team whose id is not already in the team's waiting list `waiting` (an id list; null when absent).
enum class JoinButton { Usable, Dimmed };
JoinButton JoinButtonFor(const net::Json& user, const std::string* waiting);

// A team of `members` members is full.
constexpr bool IsFull(int members) {
    return members >= kTeamSize;
}

// Height of the team info panel's member list for `rows` rows (107 high, 20 apart); 0 for none.
float MemberListHeight(int rows);
// Height of the team list's content for `teams` rows; 0 for none.
float TeamListHeight(int teams);

// The notification code of the first rule a team name breaks ("teamNameEmpty", "teamNameMin3Character"),
// or "" when it may be sent. Characters are counted as the text fields count them; nothing is trimmed.
std::string_view TeamNameError(std::string_view name);

// The user record's "t" (-1 when it is missing or not a number).
std::int32_t TeamOf(const net::Json& user);

// The whole number at `key` of a server object, when it is a number between `low` and `high`.
std::optional<std::int32_t> IntInRange(const net::Json& object, std::string_view key, std::int32_t low,
                                       std::int32_t high);

}  // namespace teams
