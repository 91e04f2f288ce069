'use strict';
// The database side of a match, written as it happens so that a crash leaves nothing half done: the
// match row (state "running") with a row per member and the ticket each paid, in one transaction when
// it starts; a leaver's loss with his row when he leaves; the others' results, the score and the team
// results when it ends. At start-up every running match whose server is gone is closed as "aborted",
// and the members who had not left get their ticket back.
const crypto = require('node:crypto');
const { standingAfter, pushResult } = require('./leagues');

// Server instances of this process that are running (a test runs several in one process).
const LIVE = new Set();

// Whether the server `server` ("pid:instance") that wrote a running match still runs.
function serverRuns(server) {
  const [pid, instance] = String(server ?? '').split(':');
  if (Number(pid) === process.pid) return LIVE.has(instance);
  try {
    process.kill(Number(pid), 0);
    return true;
  } catch (err) {
    return err.code === 'EPERM'; // there, but another user's
  }
}

const SQL = {
  charge: 'UPDATE users SET tickets = tickets - 1 WHERE id = ? AND tickets > 0',
  balance: 'SELECT coins, tickets FROM users WHERE id = ?',
  user: 'SELECT * FROM users WHERE id = ?',
  result: `UPDATE users SET wins = wins + ?, losses = losses + ?, draws = draws + ?, games = games + 1,
      last_matches = ?, league = ?, league_points = ? WHERE id = ?`,
  // a running match: no reason and no end yet ('' and 0), a member still playing: result ''
  open: `INSERT INTO matches (room, state, red_goals, blue_goals, reason, started_at, ended_at, server)
      VALUES (?, 'running', 0, 0, '', ?, 0, ?)`,
  member: 'INSERT INTO match_players (match_id, user_id, side, result, paid) VALUES (?, ?, ?, \'\', ?)',
  memberResult: 'UPDATE match_players SET result = ? WHERE match_id = ? AND user_id = ?',
  finish: `UPDATE matches SET state = 'finished', red_goals = ?, blue_goals = ?, reported_red = ?, reported_blue = ?,
      reason = ?, ended_at = ? WHERE id = ? AND state = 'running'`,
  running: "SELECT id, server FROM matches WHERE state = 'running'",
  ownRunning: "SELECT id FROM matches WHERE state = 'running' AND server = ?",
  refund: `UPDATE users SET tickets = tickets + 1 WHERE id IN
      (SELECT user_id FROM match_players WHERE match_id = ? AND result = '' AND paid = 1)`,
  refunded: `UPDATE match_players SET result = 'a' WHERE match_id = ? AND result = ''`,
  abort: "UPDATE matches SET state = 'aborted', reason = 'aborted', ended_at = ? WHERE id = ? AND state = 'running'",
};

// teams: the team results, written in the match's transaction.
function create({ db, log, teams }) {
  const q = Object.fromEntries(Object.entries(SQL).map(([name, sql]) => [name, db.prepare(sql)]));
  const instance = crypto.randomUUID();
  const server = `${process.pid}:${instance}`;

  // A user's result: statistics, recent results and league standing; the entry for the team results.
  function recordResult(matchId, userId, side, result) {
    const user = q.user.get(userId);
    if (!user) return null;
    const standing = standingAfter({ league: user.league, points: user.league_points }, result);
    q.result.run(result === 'w' ? 1 : 0, result === 'l' ? 1 : 0, result === 'd' ? 1 : 0,
      pushResult(user.last_matches, result), standing.league, standing.points, userId);
    q.memberResult.run(result, matchId, userId);
    return { userId, side, result };
  }

  // Closes a running match as aborted: the members who had not left get the ticket they paid back.
  const abort = db.transaction((matchId) => {
    const refunds = q.refund.run(matchId).changes;
    q.refunded.run(matchId);
    q.abort.run(Date.now(), matchId);
    return refunds;
  });

  for (const { id, server: owner } of q.running.all()) {
    if (serverRuns(owner)) continue;
    const refunds = abort.immediate(id);
    log.warn(`match ${id} was still running when its server stopped; closed as aborted, ${refunds} ticket(s) given back`);
  }
  LIVE.add(instance);

  return {
    // The match of `room` starts: each member pays a ticket (if he has one), and the match is written
    // with its members. Returns { matchId, balances: user id -> { coins, tickets } after the charge }.
    open: db.transaction((room) => {
      const matchId = Number(q.open.run(room.name, Date.now(), server).lastInsertRowid);
      const balances = new Map();
      for (const side of ['red', 'blue']) {
        for (const m of room[side]) {
          const paid = q.charge.run(m.userId).changes;
          q.member.run(matchId, m.userId, side, paid);
          balances.set(m.userId, q.balance.get(m.userId));
        }
      }
      return { matchId, balances };
    }).immediate,

    // A member left the running match: his loss, with his row. The result entry, or null.
    leaver: (matchId, userId, side) => db.transaction(() => recordResult(matchId, userId, side, 'l')).immediate(),

    // The match ends: `outcomes` [{ userId, side, result }] of the members still in it, `results` every
    // entry recorded (the leavers' too) for the team results, `goals` {red, blue}, `reported` the owner's
    // score or null, `reason` why it ended. Returns the new entries.
    finish: db.transaction((matchId, outcomes, results, goals, reported, reason) => {
      const entries = outcomes.map((o) => recordResult(matchId, o.userId, o.side, o.result)).filter(Boolean);
      q.finish.run(goals.red, goals.blue, reported?.red ?? null, reported?.blue ?? null, reason, Date.now(), matchId);
      teams.recordMatch([...results, ...entries], goals);
      return entries;
    }).immediate,

    // The server stops: its running matches are aborted now rather than at the next start.
    close() {
      LIVE.delete(instance);
      for (const { id } of q.ownRunning.all(server)) abort.immediate(id);
    },
  };
}

module.exports = { name: 'matchRecords', create };
