#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/Socket.h"

// The client state: what the server has told this client about the signed-in user, the user's friends
// and the room the user is in. Static, main thread only. Signed in exactly when `user` is set.
class UserManager {
  public:
    UserManager() = delete;

    // The user record from the sign-in answer. Shared, not copied: every screen reads and patches this
    // one object (through the pointer), so keep the pointer, not a copy of the record.
    static std::shared_ptr<net::Json> user;
    static std::shared_ptr<net::Json> leagues;          // not filled by any operation; cleared on sign-out
    static std::shared_ptr<net::Json> room;             // the room record, or none
    static std::shared_ptr<net::Json> waitingFriends;   // array of {"id", "name"}, or none
    static std::shared_ptr<net::Json> acceptedFriends;  // array of friend records, or none
    static std::optional<std::string> team;             // the user's side in `room`: "red" or "blue"

    // Empties both friend lists and makes `record` the user record; room, team and leagues stay.
    static void Init(net::Json record);
    // Sign-out: every field becomes none.
    static void Clear();
    static bool SignedIn() { return user != nullptr; }

    // Friend lists (state; the screens are refreshed through the screen hooks). Ids compare as whole
    // numbers; a removal or update acts on the first matching record. Ignored while signed out.
    static void InitWaitingFriends(const net::Json& jo);  // appends each {"id", "name"} of the array
    static void AddToWaitingFriends(std::int32_t id, const std::string& name);
    static void RemoveFromWaitingFriends(std::int32_t id);
    static void InitAcceptedFriends(const net::Json& jo);  // appends each server friend entry
    static void AddToAcceptedFriends(const net::Json& jo);
    static void RemoveFromAcceptedFriends(std::int32_t id);
    static void UpdateOnAcceptedFriends(std::int32_t id, std::int32_t status);

    // The friend record built from a server friend entry's short keys ("n" becomes "name", ...).
    static net::Json FriendRecord(const net::Json& entry);

    // A "userInfo" profile record: when it is about the signed-in user (its "id" is the record's), its
    // match figures replace the user record's key by key ("wi" → "w", "lo" → "l", "g", "dr", "wr", "lm",
    // "l" → "le", "lp"; the last three kinds of key only when the server sends them) and OwnRecordChanged
    // is published. A profile of anyone else changes nothing; one with a malformed figure changes nothing
    // either (one log line). Returns whether the record was patched.
    static bool TakeOwnProfile(const net::Json& profile);

  private:
    static void RefreshWaitingFriendCount();
};

// Pieces of a comma-terminated list ("0,3,7," holds 0, 3 and 7): the pieces after splitting at commas,
// minus the one behind the last comma. The empty text holds none.
int CommaListCount(std::string_view list);
// The list without the first entry equal to `entry` (whole entries only: removing 5 from "15,5," keeps 15).
std::string CommaListRemove(std::string_view list, std::string_view entry);
// Users waiting to join the team that `user` (a user record) owns: the count of its "tw" when its "to" is
// its "id" (as whole numbers), else 0. Only the sign-in record brings "to".
int WaitingTeamCount(const net::Json& user);
