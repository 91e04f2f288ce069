#pragma once

#include <cstddef>

#include "net/Socket.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

// The league tables' one way of drawing rows, shared by the play screen's compact table and the leagues
// screen's two tables, which differ only in the rules below. A table is a list of row elements that exist
// in the art (each: a name label, two number labels, ..., and the picture as its last element); filling
// it never creates or removes rows.
namespace play {

// Height of one row plus the gap below it, canvas units.
constexpr float kLeagueRowHeight = 73.0f;
constexpr float kLeagueRowGap = 5.0f;

struct LeagueTableRules {
    const char* event = "";              // the answer being shown, for log lines ("userLeagues")
    bool missingNumberShowsZero = true;  // else a missing "ls" or "w" leaves the label's text as it was
    bool teamIcons = false;              // a row without "c" shows team icon "i"
    bool ownRowByTeam = false;           // the user's row: "id" is the user's team "t"; else "u" is "u"
};

// Fills the first rows of `content` from `rows` (a table answer's "data") for the signed-in `user` (nullptr:
// no row is the user's) and gives it the height of the filled rows, so that only they can be scrolled
// into view; rows after them are hidden. More rows than the table holds, rows that are not objects and
// keys of the wrong kind are shown as far as they go, with one log line. Returns the rows filled.
std::size_t FillLeagueTable(engine::GameObject& content, const net::Json& rows, const net::Json* user,
                            const LeagueTableRules& rules, const engine::Sprite* myRow,
                            const engine::Sprite* otherRow);

}  // namespace play
