'use strict';
// The 25 user leagues and 25 team leagues: league points, promotion and relegation, and the ranked
// tables the client shows.
const { toWholeNumber } = require('./guard');
const { notify } = require('./common');
const { TokenBuckets } = require('./ratelimit');
const { DropLog } = require('./droplog');

const TOP_LEAGUE = 1;
const BOTTOM_LEAGUE = 25;
const TABLE_ROWS = 100;
const POINTS = { w: 3, d: 1, l: -1 };
const PROMOTION_POINTS = 12; // reaching this in a league moves the player one league up
const RELEGATED_START = 6; // league points a relegated player starts with in the league below
const RECENT_RESULTS = 5;

// Win rate in percent with one decimal, 0 before the first match.
function winRate(wins, games) {
  return games > 0 ? Math.round((1000 * wins) / games) / 10 : 0;
}

// "w,l,d," style text with `result` in front, at most five results.
function pushResult(lastMatches, result) {
  const results = lastMatches.split(',').filter((r) => r !== '');
  return [result, ...results].slice(0, RECENT_RESULTS).map((r) => `${r},`).join('');
}

// The league and league points after one result ("w", "d" or "l"); league 1 is the top. Users and
// teams follow the same rule.
function standingAfter({ league, points }, result) {
  if (result === 'l' && points === 0 && league < BOTTOM_LEAGUE) {
    return { league: league + 1, points: RELEGATED_START };
  }
  const next = Math.max(0, points + POINTS[result]);
  if (next >= PROMOTION_POINTS && league > TOP_LEAGUE) return { league: league - 1, points: 0 };
  return { league, points: next };
}

// A league's table, ranked by points, then wins, then the older account (or team) first. Both read
// the first rows of an index in its order (users_league_rank, teams_league_rank: db.js), so a table
// costs the same whatever the league's size, and nothing is sorted per request.
const TABLE_SQL = {
  users: `SELECT username AS u, league_points AS ls, wins AS w, country AS c FROM users
      WHERE league = ? ORDER BY league_points DESC, wins DESC, id LIMIT ${TABLE_ROWS}`,
  teams: `SELECT name AS u, league_points AS ls, wins AS w, icon AS i, id FROM teams
      WHERE league = ? ORDER BY league_points DESC, wins DESC, id LIMIT ${TABLE_ROWS}`,
};

// The league asked for, or null when it is none of the 25.
function validLeague(value) {
  const n = toWholeNumber(value);
  return n >= TOP_LEAGUE && n <= BOTTOM_LEAGUE ? n : null;
}

// Tables are kept once built, until the database changes: a write of this process (SQLite's
// total_changes) or a commit of another process on the same file (its data_version). A flood of reads
// then costs a copy, not a query; at most one query follows each write.
class TableCache {
  constructor(db) {
    this.changes = db.prepare('SELECT total_changes()').pluck();
    this.version = db.prepare('PRAGMA data_version').pluck();
    this.stamp = null;
    this.tables = new Map(); // "users 7" / "teams 7" -> rows
  }

  get(key, build) {
    const stamp = `${this.changes.get()} ${this.version.get()}`;
    if (stamp !== this.stamp) {
      this.tables.clear();
      this.stamp = stamp;
    }
    let rows = this.tables.get(key);
    if (!rows) this.tables.set(key, (rows = build()));
    return rows;
  }
}

// A burst of this many times the rate is allowed (a person flicking through the leagues).
const TABLE_BURST = 4;

// sessions: the signed-in connections (sessions.js), for the user's own league.
function create({ db, config, log, sessions }) {
  const q = {
    users: db.prepare(TABLE_SQL.users),
    teams: db.prepare(TABLE_SQL.teams),
    team: db.prepare('SELECT league FROM teams WHERE id = ?'),
  };
  const cache = new TableCache(db);
  const userTable = (league) => cache.get(`users ${league}`, () => q.users.all(league));
  const teamTable = (league) => cache.get(`teams ${league}`, () => q.teams.all(league));

  // Table reads have a rate of their own, per connection and per address, well under the events a
  // second any connection may send; past it a read is dropped (with a line in the log now and then).
  const perConnection = new TokenBuckets(config.tableReadsPerSecond, config.tableReadsPerSecond * TABLE_BURST);
  const perAddress = new TokenBuckets(config.tableReadsPerAddress, config.tableReadsPerAddress * TABLE_BURST);
  const drops = new DropLog(log);
  const pruneTimer = setInterval(() => {
    perConnection.prune();
    perAddress.prune();
    drops.prune();
  }, 10000);
  pruneTimer.unref();
  function tableRead(socket, event) {
    const now = Date.now();
    if (!perConnection.take(socket.id, now)) {
      drops.drop(socket.id, event, `more than ${config.tableReadsPerSecond} table reads a second`);
      return false;
    }
    if (!perAddress.take(socket.data.address, now)) {
      drops.drop(socket.id, event, `its address ${socket.data.address} reads more than ${config.tableReadsPerAddress} tables a second`);
      return false;
    }
    return true;
  }

  // The user's own league as the server holds it: the client's "le" is never refreshed after a
  // promotion, so its "leagueID" is not trusted.
  function userLeagues(socket) {
    if (!tableRead(socket, 'userLeagues')) return;
    const user = sessions.userOf(socket);
    socket.emit('userLeagues', { data: userTable(user.league) });
  }

  // Any league by its number; one that does not exist has nobody in it, which the client shows.
  function allLeagues(socket, p) {
    if (!tableRead(socket, 'allLeagues')) return;
    const league = validLeague(p.leagueID);
    socket.emit('allLeagues', { data: league === null ? [] : userTable(league) });
  }

  function teamLeagues(socket) {
    if (!tableRead(socket, 'teamLeagues')) return;
    const user = sessions.userOf(socket);
    const team = user.team_id === -1 ? undefined : q.team.get(user.team_id);
    if (!team) return notify(socket, 'youAreNotInTeam');
    socket.emit('teamLeagues', { data: teamTable(team.league) });
  }

  function allTeamLeagues(socket, p) {
    if (!tableRead(socket, 'allTeamLeagues')) return;
    const league = validLeague(p.leagueID);
    socket.emit('allTeamLeagues', { data: league === null ? [] : teamTable(league) });
  }

  return {
    handlers: {
      userLeagues: [{ fields: { leagueID: 'id?', myID: 'id?' }, auth: true, myID: true }, userLeagues],
      // any "leagueID" is answered: one that is no league (or no number) has nobody in it
      allLeagues: [{ fields: { leagueID: 'id~' } }, allLeagues],
      // "myID" of this request is the user's team number, not the user
      teamLeagues: [{ fields: { leagueID: 'id?', myID: 'id?' }, auth: true }, teamLeagues],
      allTeamLeagues: [{ fields: { leagueID: 'id~' } }, allTeamLeagues],
    },
    onDisconnect(socket) {
      drops.forget(socket.id);
    },
    close() {
      clearInterval(pruneTimer);
    },
    tableRead,
  };
}

module.exports = {
  name: 'leagues', create, TableCache, winRate, pushResult, standingAfter, TABLE_SQL, TABLE_ROWS,
  PROMOTION_POINTS, RELEGATED_START, TOP_LEAGUE, BOTTOM_LEAGUE,
};
