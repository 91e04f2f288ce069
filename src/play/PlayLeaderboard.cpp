// The play screen's compact league table, filled from a "userLeagues" answer.
#include "LeagueTable.h"
#include "Play.h"
#include "PlayContext.h"

void Play::SetLeaderboard(const net::Json& rows) {
    if (!content) return;
    // Missing numbers show "0"; user rows always carry a country; the user's row is found by name.
    static constexpr play::LeagueTableRules kRules{"userLeagues", true, false, false};
    play::FillLeagueTable(*content, rows, play::User(), kRules, myRow, otherRow);
}
