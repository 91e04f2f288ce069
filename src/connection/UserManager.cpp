/*
 * Holds the static client state and the helpers for comma-terminated lists. Init and Clear replace
 * or drop the shared pointers instead of editing what they point to. Code still holding an earlier
 * pointer therefore keeps that old object alive and does not see the new one.
 */
#include "connection/UserManager.h"

#include "net/Json.h"

std::shared_ptr<net::Json> UserManager::user;
std::shared_ptr<net::Json> UserManager::leagues;
std::shared_ptr<net::Json> UserManager::room;
std::shared_ptr<net::Json> UserManager::waitingFriends;
std::shared_ptr<net::Json> UserManager::acceptedFriends;
std::optional<std::string> UserManager::team;

void UserManager::Init(net::Json record) {
    waitingFriends = std::make_shared<net::Json>(net::Json::array());
    acceptedFriends = std::make_shared<net::Json>(net::Json::array());
    user = std::make_shared<net::Json>(std::move(record));
}

void UserManager::Clear() {
    user.reset();
    waitingFriends.reset();
    acceptedFriends.reset();
    leagues.reset();
    room.reset();
    team.reset();
}

// Amounts to the number of commas, so an entry without its closing comma is not counted: "0,3,"
// gives 2, "0,3" gives 1.
int CommaListCount(std::string_view list) {
    int pieces = 1;
    for (char c : list)
        if (c == ',') ++pieces;
    return pieces - 1;
}

int WaitingTeamCount(const net::Json& user) {
    auto owner = net::GetInt(user, "to");
    auto id = net::GetInt(user, "id");
    const std::string* tw = net::GetString(user, "tw");
    return owner && id && *owner == *id && tw ? CommaListCount(*tw) : 0;
}

std::string CommaListRemove(std::string_view list, std::string_view entry) {
    std::string out;
    out.reserve(list.size());
    bool removed = false;
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        bool terminated = comma != std::string_view::npos;
        std::string_view piece = list.substr(start, terminated ? comma - start : std::string_view::npos);
        // Only a terminated piece can match, and its comma goes with it. Removing 5 turns "5,5,"
        // into "5," but leaves "3,5" unchanged.
        if (!removed && terminated && piece == entry) {
            removed = true;
        } else {
            out.append(piece);
            if (terminated) out.push_back(',');
        }
        if (!terminated) break;
        start = comma + 1;
    }
    return out;
}
