'use strict';
// The running match of a room: the start handshake, the relay of state reports and kicks, goals
// as the server counts them, the clock, and the results when the match ends.
const { isNumberText } = require('./common');
const { isPlainObject } = require('./guard');
const { standingAfter, pushResult } = require('./leagues');

const MOTION = ['vx', 'vy', 'px', 'py'];
const KICK = ['vx', 'vy', 'px', 'py', 'sx', 'sy'];
const FINISHED_STATUS = '3';

function outcome(side, red, blue) {
  const mine = side === 'red' ? red : blue;
  const theirs = side === 'red' ? blue : red;
  if (mine > theirs) return 'w';
  if (mine < theirs) return 'l';
  return 'd';
}

// A player record rebuilt with the sender's own socket id, or null when it is malformed.
function cleanPlayerRecord(record, socketId, isOwner) {
  if (!isPlainObject(record) || !MOTION.every((k) => isNumberText(record[k]))) return null;
  const clean = { s: socketId, vx: record.vx, vy: record.vy, px: record.px, py: record.py };
  if (record.t !== undefined) {
    if (typeof record.t !== 'number' || !Number.isFinite(record.t)) return null;
    // only the owner's clock counts; a "t" from anyone else is not passed on
    if (isOwner) clean.t = record.t;
  }
  return clean;
}

function cleanBallRecord(record) {
  if (!isPlainObject(record) || record.s !== 'ball' || !MOTION.every((k) => isNumberText(record[k]))) return null;
  return { s: 'ball', vx: record.vx, vy: record.vy, px: record.px, py: record.py };
}

const scoreText = (v) => (typeof v === 'string' && /^\d{1,6}$/.test(v)) || (Number.isInteger(v) && v >= 0);

function create(ctx) {
  const { io, log, config, db } = ctx;
  const active = new Set(); // rooms whose match is running
  const q = {
    user: db.prepare('SELECT * FROM users WHERE id = ?'),
    result: db.prepare(`UPDATE users SET wins = wins + ?, losses = losses + ?, draws = draws + ?, games = games + 1,
        last_matches = ?, league = ?, league_points = ? WHERE id = ?`),
    insertMatch: db.prepare(`INSERT INTO matches (room, red_goals, blue_goals, reported_red, reported_blue, reason, ended_at)
        VALUES (?, ?, ?, ?, ?, ?, ?)`),
    insertPlayer: db.prepare('INSERT INTO match_players (match_id, user_id, side, result) VALUES (?, ?, ?, ?)'),
  };

  // Relay tick: every room with fresh reports gets one "OnGameData" per tick.
  // (timers cannot wait longer than 2^31 - 1 ms; a longer tick would fire every millisecond)
  const tickMs = config.relayHz > 0 ? Math.min(1000 / config.relayHz, 2 ** 31 - 1) : 0;
  const relayTimer = tickMs > 0 ? setInterval(() => {
    for (const room of active) {
      try {
        flush(room);
      } catch (err) {
        log.error(`relay of ${room.name} failed:`, err);
      }
    }
  }, tickMs) : null;

  function begin(room) {
    room.match = {
      ready: new Set(),
      allReadySent: false,
      goals: { red: 0, blue: 0 },
      goalPending: false,
      lastTime: null, // the owner's last reported time left, seconds
      players: new Map(), // socket id -> latest player record since the last relay
      balls: new Map(), // socket id -> latest ball record since the last relay
      overflow: new Map(), // socket id -> newest report over the rate limit, checked at the next relay
      results: [], // { userId, side, result } as they are recorded
      startedAt: null, // when "allPlayerReady" went out (ms)
      reportCounts: new Map(), // socket id -> reports received, for the end-of-match line
      finished: false,
    };
    active.add(room);
  }

  // The room of a member whose match is running, or undefined (the report is then dropped).
  function runningRoom(socket, event) {
    const room = ctx.rooms.roomOf(socket);
    if (!room || !room.match || room.match.finished) {
      log.debug(`"${event}" from ${socket.id} dropped: not in a running match`);
      return undefined;
    }
    return room;
  }

  function ownerOnly(socket, room, event) {
    if (room.owner === socket.id) return true;
    log.warn(`"${event}" from ${socket.id} dropped: only the room owner sends it`);
    return false;
  }

  function readiness(room) {
    return room.members.map((m) => ({ id: m.id, s: room.match.ready.has(m.id) ? 'ready' : 'notReady' }));
  }

  function checkAllReady(room) {
    const match = room.match;
    if (match.allReadySent || room.size === 0 || !room.members.every((m) => match.ready.has(m.id))) return;
    match.allReadySent = true;
    match.startedAt = Date.now();
    io.to(room.ioRoom).emit('allPlayerReady');
    if (config.matchLength != null) io.to(room.ioRoom).emit('time', { time: config.matchLength });
  }

  function playerReady(socket, p) {
    const room = runningRoom(socket, 'playerReady');
    if (!room) return;
    if (p.r !== room.name) return log.warn(`"playerReady" from ${socket.id} dropped: names room ${JSON.stringify(p.r.slice(0, 40))}, not its own`);
    room.match.ready.add(socket.id);
    io.to(room.ioRoom).emit('playerReady', { room: { ...room.record(), u: readiness(room) } });
    checkAllReady(room);
  }

  function allPlayerReady(socket) {
    const room = runningRoom(socket, 'allPlayerReady');
    if (room) checkAllReady(room);
  }

  function gameData(socket, p) {
    const room = runningRoom(socket, 'gameData');
    if (!room) return;
    room.match.reportCounts.set(socket.id, (room.match.reportCounts.get(socket.id) ?? 0) + 1);
    if (overReportRate(socket)) {
      // Past the rate no client needs, a report is only remembered, in place of the one before it;
      // the newest is checked and relayed at the next tick, so the room never sees an old one.
      room.match.overflow.set(socket.id, p);
      if (tickMs === 0) flush(room);
      return;
    }
    room.match.overflow.delete(socket.id);
    acceptReport(room, socket.id, p);
    if (tickMs === 0) flush(room);
  }

  // Reports per connection in the current second; true once past `reportRateLimit`, with one log
  // line per connection at most every 10 s.
  function overReportRate(socket) {
    const limit = config.reportRateLimit;
    if (!limit) return false;
    const now = Date.now();
    const rate = (socket.data.reportRate ??= { windowStart: 0, count: 0, over: 0, loggedAt: 0 });
    if (now - rate.windowStart >= 1000) {
      rate.windowStart = now;
      rate.count = 0;
    }
    if (++rate.count <= limit) return false;
    if (now - rate.loggedAt >= 10000) {
      const since = rate.loggedAt ? `; ${rate.over} more were not relayed since the last such line` : '';
      log.warn(`"gameData" from ${socket.id}: more than ${limit} reports a second, the ones past that are ` +
        `not relayed (the newest of each relay tick is)${since}`);
      rate.loggedAt = now;
      rate.over = 0;
    }
    rate.over++;
    return true;
  }

  function acceptReport(room, socketId, p) {
    const match = room.match;
    const player = cleanPlayerRecord(p.player, socketId, room.owner === socketId);
    const ball = cleanBallRecord(p.ball);
    if (!player || !ball) log.warn(`"gameData" from ${socketId}: malformed ${player ? 'ball' : 'player'} record dropped`);
    if (player) {
      if (player.t !== undefined) match.lastTime = player.t;
      match.players.set(socketId, player);
    }
    if (ball) {
      match.balls.delete(socketId); // re-inserted last: the newest ball record is the last one
      match.balls.set(socketId, ball);
    }
  }

  // Sends the reports gathered since the last relay: each member's newest player record, then
  // one ball record, the owner's when it sent one.
  function flush(room) {
    const match = room.match;
    if (!match) return;
    for (const [socketId, p] of match.overflow) acceptReport(room, socketId, p);
    match.overflow.clear();
    if (match.players.size === 0 && match.balls.size === 0) return;
    const data = [];
    for (const m of room.members) {
      const record = match.players.get(m.id);
      if (record) data.push(record);
    }
    const ball = match.balls.get(room.owner) ?? [...match.balls.values()].pop();
    if (ball) data.push(ball);
    discardReports(match);
    if (data.length) io.to(room.ioRoom).emit('OnGameData', { data });
  }

  function discardReports(match) {
    match.players.clear();
    match.balls.clear();
    match.overflow.clear();
  }

  // Kicks and markers go to every member, the sender too, after the reports that came before them.
  const relay = (event, check) => (socket, p) => {
    const room = runningRoom(socket, event);
    if (!room || (check && !check(socket, room, p))) return;
    flush(room);
    if (p === undefined) io.to(room.ioRoom).emit(event);
    else io.to(room.ioRoom).emit(event, p);
  };

  const kickIsValid = (socket, room, p) => {
    if (KICK.every((k) => isNumberText(p[k]))) return true;
    log.warn(`kick from ${socket.id} dropped: its six values must be number texts`);
    return false;
  };

  const goalIsValid = (socket, room, p) => {
    if (!ownerOnly(socket, room, 'goal')) return false;
    if (p.side !== '0' && p.side !== '1') return log.warn(`"goal" from ${socket.id} dropped: side must be "0" or "1"`), false;
    if (room.match.goalPending) return log.warn(`"goal" from ${socket.id} dropped: the last goal has not finished`), false;
    room.match.goalPending = true;
    room.match.goals[p.side === '0' ? 'red' : 'blue']++;
    return true;
  };

  const goalFinishIsValid = (socket, room) => {
    if (!ownerOnly(socket, room, 'goalFinish')) return false;
    room.match.goalPending = false;
    // reports sent before the clients reset their discs and ball must not pull them back
    discardReports(room.match);
    return true;
  };

  function timeUp(socket, p) {
    const room = runningRoom(socket, 'timeUp');
    if (!room || !ownerOnly(socket, room, 'timeUp')) return;
    const status = String(p.status);
    if (!/^\d{1,2}$/.test(status) || !scoreText(p.redGoal) || !scoreText(p.blueGoal)) {
      return log.warn(`"timeUp" from ${socket.id} dropped: status and scores must be whole numbers`);
    }
    const { red, blue } = room.match.goals;
    const reported = { red: Number(p.redGoal), blue: Number(p.blueGoal) };
    if (reported.red !== red || reported.blue !== blue) {
      log.warn(`${room.name}: owner reported ${reported.red}:${reported.blue}, relayed goals were ${red}:${blue}; the server's count stands`);
    }
    flush(room);
    io.to(room.ioRoom).emit('timeUp', { data: { status, redGoal: String(red), blueGoal: String(blue) } });
    if (status === FINISHED_STATUS) finish(room, 'timeUp', reported);
  }

  function recordResult(userId, side, result, match) {
    const user = q.user.get(userId);
    if (!user) return;
    const standing = standingAfter({ league: user.league, points: user.league_points }, result);
    q.result.run(result === 'w' ? 1 : 0, result === 'l' ? 1 : 0, result === 'd' ? 1 : 0,
      pushResult(user.last_matches, result), standing.league, standing.points, userId);
    match.results.push({ userId, side, result });
  }

  // How long the match ran from "allPlayerReady" and how many reports a second each member sent, for
  // whoever runs the server ("" before the start).
  function matchFigures(room) {
    const { startedAt, reportCounts } = room.match;
    if (startedAt === null) return '';
    const seconds = (Date.now() - startedAt) / 1000;
    const rates = [...reportCounts].map(([id, n]) => `${id} ${(n / seconds).toFixed(1)}/s`);
    return `, ${seconds.toFixed(1)} s after the start; reports ${rates.join(', ') || 'none'}`;
  }

  // Ends the match: every member still in the room gets the result of the score (or the win,
  // when the other side has left), and the match is written down.
  function finish(room, reason, reported = null, winners = null) {
    const match = room.match;
    if (match.finished) return;
    match.finished = true;
    room.state = ctx.rooms.states.OVER;
    for (const m of room.members) ctx.friends.statusChanged(m.userId);
    active.delete(room);
    discardReports(match);
    const { red, blue } = match.goals;
    db.transaction(() => {
      for (const side of ['red', 'blue']) {
        for (const m of room[side]) recordResult(m.userId, side, winners ? (side === winners ? 'w' : 'l') : outcome(side, red, blue), match);
      }
      const matchId = Number(q.insertMatch.run(room.name, red, blue, reported?.red ?? null, reported?.blue ?? null,
        reason, Date.now()).lastInsertRowid);
      for (const r of match.results) q.insertPlayer.run(matchId, r.userId, r.side, r.result);
      ctx.teams.recordMatch(match.results, match.goals);
    })();
    log.info(`${room.name} ended (${reason}) ${red}:${blue}${matchFigures(room)}`);
  }

  // A member left a room whose match had started: leaving counts as a loss, an emptied side
  // hands the others the win, and a new owner takes the clock over.
  function memberLeft(room, member, side, ownerLeft) {
    const match = room.match;
    match.players.delete(member.id);
    match.balls.delete(member.id);
    match.overflow.delete(member.id);
    match.ready.delete(member.id);
    if (match.finished || ctx.shuttingDown) {
      if (room.size === 0) active.delete(room);
      return;
    }
    db.transaction(() => recordResult(member.userId, side, 'l', match))();
    if (room.size === 0) return finish(room, 'abandoned');
    if (room.red.length === 0 || room.blue.length === 0) {
      return finish(room, 'walkover', null, room.red.length ? 'red' : 'blue');
    }
    if (ownerLeft) {
      io.to(room.ioRoom).emit('roomOwnerChanged', { id: room.owner });
      if (match.lastTime !== null) io.to(room.ioRoom).emit('time', { time: match.lastTime });
    }
    checkAllReady(room);
  }

  const memberOnly = { payload: 'none' };
  // Events without a payload: relayed with none, whatever the sender attached.
  const relayGoalFinish = relay('goalFinish', goalFinishIsValid);
  const relayDisableLeftRight = relay('disableLeftRight');
  return {
    handlers: {
      playerReady: [{ fields: { r: 'string' } }, playerReady],
      allPlayerReady: [memberOnly, allPlayerReady],
      gameData: [{ fields: { player: 'object', ball: 'object' } }, gameData],
      throwBall: [{}, relay('throwBall', kickIsValid)],
      throwBallPass: [{}, relay('throwBallPass', kickIsValid)],
      goal: [{ fields: { side: 'string' } }, relay('goal', goalIsValid)],
      goalFinish: [memberOnly, (socket) => relayGoalFinish(socket, undefined)],
      disableLeftRight: [memberOnly, (socket) => relayDisableLeftRight(socket, undefined)],
      timeUp: [{ fields: { status: 'id' } }, timeUp],
    },
    close() {
      if (relayTimer) clearInterval(relayTimer);
    },
    begin, memberLeft, flush,
  };
}

module.exports = { name: 'match', create, outcome };
