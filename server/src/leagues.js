'use strict';
// The 25 user leagues and 25 team leagues: league points, promotion and relegation, and the
// ranked tables the client shows.
const { toWholeNumber } = require('./guard');
const { notify } = require('./common');

const TOP_LEAGUE = 1;
const BOTTOM_LEAGUE = 25;
const TABLE_ROWS = 100;
const POINTS = { w: 3, d: 1, l: -1 };
const PROMOTION_POINTS = 12; // reaching this in a league moves the player one league up
const RELEGATED_START = 6; // league points a relegated player starts with in the league below

// Win rate in percent with one decimal, 0 before the first match.
function winRate(wins, games) {
  return games > 0 ? Math.round((1000 * wins) / games) / 10 : 0;
}

// The league and league points after one result ("w", "d" or "l"); league 1 is the top.
function standingAfter({ league, points }, result) {
  if (result === 'l' && points === 0 && league < BOTTOM_LEAGUE) {
    return { league: league + 1, points: RELEGATED_START };
  }
  const next = Math.max(0, points + POINTS[result]);
  if (next >= PROMOTION_POINTS && league > TOP_LEAGUE) return { league: league - 1, points: 0 };
  return { league, points: next };
}

function validLeague(value) {
  const n = toWholeNumber(value);
  return n >= TOP_LEAGUE && n <= BOTTOM_LEAGUE ? n : null;
}

function create(ctx) {
  const { db, log } = ctx;
  const q = {
    users: db.prepare(`SELECT username AS u, league_points AS ls, wins AS w, country AS c FROM users
        WHERE league = ? ORDER BY league_points DESC, wins DESC, id LIMIT ${TABLE_ROWS}`),
    teams: db.prepare(`SELECT name AS u, league_points AS ls, wins AS w, icon AS i, id FROM teams
        WHERE league = ? ORDER BY league_points DESC, wins DESC, id LIMIT ${TABLE_ROWS}`),
    team: db.prepare('SELECT league FROM teams WHERE id = ?'),
  };
  const userTable = (league) => q.users.all(league);
  const teamTable = (league) => q.teams.all(league);

  // The user's own league as the server holds it: the client's "le" is never refreshed after a
  // promotion, so its "leagueID" is not trusted.
  function userLeagues(socket) {
    const user = ctx.accounts.userOf(socket);
    socket.emit('userLeagues', { data: userTable(user.league) });
  }

  function allLeagues(socket, p) {
    const league = validLeague(p.leagueID);
    if (league === null) return log.warn(`"allLeagues" from ${socket.id} dropped: no league ${String(p.leagueID).slice(0, 20)}`);
    socket.emit('allLeagues', { data: userTable(league) });
  }

  function teamLeagues(socket) {
    const user = ctx.accounts.userOf(socket);
    const team = user.team_id === -1 ? undefined : q.team.get(user.team_id);
    if (!team) return notify(socket, 'youAreNotInTeam');
    socket.emit('teamLeagues', { data: teamTable(team.league) });
  }

  function allTeamLeagues(socket, p) {
    const league = validLeague(p.leagueID);
    if (league === null) return log.warn(`"allTeamLeagues" from ${socket.id} dropped: no league ${String(p.leagueID).slice(0, 20)}`);
    socket.emit('allTeamLeagues', { data: teamTable(league) });
  }

  return {
    handlers: {
      userLeagues: [{ fields: { leagueID: 'id?', myID: 'id?' }, auth: true, myID: true }, userLeagues],
      allLeagues: [{ fields: { leagueID: 'id' } }, allLeagues],
      // "myID" of this request is the user's team number, not the user
      teamLeagues: [{ fields: { leagueID: 'id?', myID: 'id?' }, auth: true }, teamLeagues],
      allTeamLeagues: [{ fields: { leagueID: 'id' } }, allTeamLeagues],
    },
    userTable, teamTable,
  };
}

module.exports = { name: 'leagues', create, winRate, standingAfter, PROMOTION_POINTS, RELEGATED_START, TOP_LEAGUE, BOTTOM_LEAGUE };
