#pragma once

#include <string>

// What the connection tells the screens above it, as engine::Notice<...> events. Each is published
// once the client state already holds the change; a screen that shows it subscribes for its lifetime
// and decides itself whether it is showing.

// SocketManager::onlineCount has a new value.
struct OnlineCountChanged {};

// The user record's coins ("co") or tickets ("ti") were replaced by the server's ("updateCoinAndTicket").
struct CoinsAndTicketsChanged {};

// The user record's match figures (wins, losses, games, draws, win rate, recent results, league and
// league points) were replaced by the server's, from a "userInfo" answer about the user himself.
struct OwnRecordChanged {};

// A "notification" arrived in the menu scene; `msg` is its code or text.
struct NotificationArrived {
    std::string msg;
};

// The sign-in answer was taken. `byHand`: the account was not remembered yet (the preferences now hold
// it); `dailyWaiting`: the record's "dai", a daily reward waits.
struct SignedIn {
    bool byHand = false;
    bool dailyWaiting = false;
};

// The sign-up answer came.
struct SignedUp {};

// The sign-out answer was taken: the client state is cleared and the account forgotten.
struct SignedOut {};

// The connection to the server was lost (`reason` as the Socket.IO client gives it). The server ends
// the room membership of a lost connection, so `room` and `team` are already cleared.
struct ConnectionLost {
    std::string reason;
};

// The connection is back; a signed-in client has sent its sign-in again (the answer follows).
struct ConnectionRestored {};
