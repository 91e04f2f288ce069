'use strict';
// The running match of a room: the start handshake, the relay of state reports and kicks, goals
// as the server counts them, the clock, and the results when the match ends. Every message is rebuilt
// within its bounds (matchbounds.js) and judged against what the server knows of the pitch
// (matchpitch.js) and its own clock (matchclock.js); each member's events are rate limited
// (matchlimits.js).
const { MatchClock } = require('./matchclock');
const { MemberLimits } = require('./matchlimits');
const { DropLog } = require('./droplog');
const { PitchView } = require('./matchpitch');
const { boundPlayerRecord, boundBallRecord, boundKick, pathToGoal, KICK_RANGE } = require('./matchbounds');
const { sendCoinAndTicket } = require('./common');

const FINISHED_STATUS = '3';
const STATUSES = /^[3-6]$/; // FINISH, GOLDGOAL, WIN, LOSE: the ends of a match a client knows
const DEFAULT_MATCH_LENGTH = 180; // seconds, the clients' own clock when MATCH_LENGTH is unset
const TIMEUP_SLACK = 1; // seconds left on the server's clock at which the owner's "timeUp" is taken
// Seconds past the end of the server's clock after which it ends the match itself: the owner's clock
// only runs behind it (it starts and resumes later, by the latency), so an honest "timeUp" comes first.
const TIMEUP_GRACE = 5;
const GOAL_BANNER_MS = 2600; // the clients' goal banner: the owner sends "goalFinish" when it has gone
// How long past the banner the server waits for the owner's "goalFinish" before it finishes the goal
// itself (at once after the banner when the owner changed during the goal).
const GOAL_FINISH_WAIT_MS = 3000;
// How far the ball of a kick may be from where the server has the ball: the balls of two clients part
// when their discs meet it at the places their reports had reached (honest kicks measured at most 1.05
// units off), and a moving ball is seen later by one than by the other. World units, plus the way the
// ball goes in KICK_BALL_LAG seconds at its speed.
const KICK_BALL_TOLERANCE = 3;
const KICK_BALL_LAG = 0.2;
// A goal is taken when the ball's path over the next half second from where the server has it comes
// this close to the goal, world units (the owner's last record is a frame or two older than its goal).
const GOAL_REACH = 2.5;
const GOAL_PATH_SECONDS = 0.5;
// The side that kicks the match off; after each goal the side that conceded it kicks off.
const FIRST_KICK_OFF = 'red';

function outcome(side, red, blue) {
  const mine = side === 'red' ? red : blue;
  const theirs = side === 'red' ? blue : red;
  if (mine > theirs) return 'w';
  if (mine < theirs) return 'l';
  return 'd';
}

const scoreText = (v) => (typeof v === 'string' && /^\d{1,6}$/.test(v)) || (Number.isInteger(v) && v >= 0);

// rooms: the rooms whose matches these are, whose "started" and "left" drive them; matchRecords: the
// database side of each match.
function create({ io, log, config, rooms, matchRecords }) {
  const matches = new WeakMap(); // Room -> its match, from its start for as long as the room is
  const active = new Set(); // rooms whose match is running
  let closing = false; // the server stops: leavers are no longer judged
  const matchLength = config.matchLength ?? DEFAULT_MATCH_LENGTH;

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

  // The room starts: each member pays his ticket as the match's row is written (matchrecord.js), hears
  // his balances, and the match begins.
  rooms.on('started', (room) => {
    const { matchId, balances } = matchRecords.open(room);
    for (const m of room.members) {
      const { coins, tickets } = balances.get(m.userId);
      sendCoinAndTicket(m.socket, coins, tickets);
    }
    begin(room, matchId);
  });

  // A member left a room; it matters here once the room has started.
  rooms.on('left', (room, member, side, ownerLeft) => {
    if (matches.has(room)) memberLeft(room, member, side, ownerLeft);
  });

  // `matchId`: the match's row (matchrecord.js), written when the room started.
  function begin(room, matchId) {
    const now = Date.now();
    const places = ['red', 'blue'].flatMap((side) => room[side].map((m, index) => ({ id: m.id, side, index })));
    matches.set(room, {
      id: matchId,
      ready: new Set(),
      goals: { red: 0, blue: 0 },
      players: new Map(), // socket id -> latest player record since the last relay
      ball: null, // the owner's latest ball record since the last relay
      overflow: new Map(), // socket id -> newest report over the rate limit, checked at the next relay
      results: [], // { userId, side, result } as they are recorded
      startedAt: null, // when "allPlayerReady" went out (ms)
      reportCounts: new Map(), // socket id -> reports received, for the end-of-match line
      // started once "allPlayerReady" went out; paused from an accepted goal (pausedSince) to its end
      clock: new MatchClock(matchLength, config.matchCountdown),
      pitch: new PitchView(places, now),
      limits: new Map(places.map((m) => [m.id, new MemberLimits()])),
      drops: new DropLog(log),
      timers: { ready: null, end: null, goal: null, kickOff: null }, // the start without the unready, the server's own ends
      // The side whose kick-off is pending: until one of its members touches the ball, the other side
      // may not kick, nor end the kick-off (its clients hold its discs out of that side's ground).
      kickOff: FIRST_KICK_OFF,
      finished: false,
    });
    active.add(room);
    scheduleReadyWait(room);
  }

  // The room of a member whose match is running, or undefined (the report is then dropped).
  function runningRoom(socket, event) {
    const room = rooms.roomOf(socket);
    const match = room && matches.get(room);
    if (!match || match.finished) {
      log.debug(`"${event}" from ${socket.id} dropped: not in a running match`);
      return undefined;
    }
    return room;
  }

  const drop = (room, socket, event, why) => matches.get(room).drops.drop(socket.id, event, why);

  // The room of a member whose match is running and whose `event` is within its rate, or undefined.
  function admittedRoom(socket, event) {
    const room = runningRoom(socket, event);
    if (!room) return undefined;
    const limits = matches.get(room).limits.get(socket.id);
    if (limits && !limits.take(event, Date.now())) return drop(room, socket, event, 'more than its rate'), undefined;
    return room;
  }

  function ownerOnly(socket, room, event) {
    if (room.owner === socket.id) return true;
    drop(room, socket, event, 'only the room owner sends it');
    return false;
  }

  function playing(socket, room, event) {
    const { clock } = matches.get(room);
    if (clock.playing(Date.now())) return true;
    drop(room, socket, event, clock.paused ? 'a goal is being celebrated' : 'play has not started');
    return false;
  }

  function readiness(room) {
    const { ready } = matches.get(room);
    return room.members.map((m) => ({ id: m.id, s: ready.has(m.id) ? 'ready' : 'notReady' }));
  }

  function checkAllReady(room) {
    const match = matches.get(room);
    if (match.clock.started || room.size === 0 || !room.members.every((m) => match.ready.has(m.id))) return;
    startPlay(room);
  }

  function startPlay(room) {
    const match = matches.get(room);
    clearTimeout(match.timers.ready);
    match.startedAt = Date.now();
    match.clock.start(match.startedAt);
    scheduleEnd(room);
    scheduleKickOffEnd(room, (config.matchCountdown + config.kickOffWait) * 1000);
    io.to(room.ioRoom).emit('allPlayerReady');
    if (config.matchLength != null) io.to(room.ioRoom).emit('time', { time: config.matchLength });
  }

  function playerReady(socket, p) {
    const room = admittedRoom(socket, 'playerReady');
    if (!room) return;
    if (p.r !== room.name) return drop(room, socket, 'playerReady', `names room ${JSON.stringify(p.r.slice(0, 40))}, not its own`);
    const match = matches.get(room);
    const late = match.clock.started && !match.ready.has(socket.id);
    match.ready.add(socket.id);
    io.to(room.ioRoom).emit('playerReady', { room: { ...room.record(), u: readiness(room) } });
    if (late) {
      // the match started without it: it starts now, on the server's clock
      socket.emit('allPlayerReady');
      socket.emit('time', { time: Math.max(0, Math.ceil(match.clock.secondsLeft(Date.now()))) });
    }
    checkAllReady(room);
  }

  // A member that never reports ready would hold every other at the start: after `matchReadyWait`
  // the match starts with those that did.
  function scheduleReadyWait(room) {
    const match = matches.get(room);
    match.timers.ready = setTimeout(() => guarded(room, () => {
      if (match.finished || match.clock.started || room.size === 0) return;
      const waiting = room.members.filter((m) => !match.ready.has(m.id)).map((m) => m.id);
      log.warn(`${room.name}: ${waiting.join(', ')} not ready ${config.matchReadyWait} s after the start; play starts without them`);
      startPlay(room);
    }), config.matchReadyWait * 1000);
  }

  function allPlayerReady(socket) {
    const room = admittedRoom(socket, 'allPlayerReady');
    if (room) checkAllReady(room);
  }

  function gameData(socket, p) {
    const room = runningRoom(socket, 'gameData');
    if (!room) return;
    const match = matches.get(room);
    match.reportCounts.set(socket.id, (match.reportCounts.get(socket.id) ?? 0) + 1);
    if (overReportRate(socket)) {
      // Past the rate no client needs, a report is only remembered, in place of the one before it;
      // the newest is checked and relayed at the next tick, so the room never sees an old one.
      match.overflow.set(socket.id, p);
      if (tickMs === 0) flush(room);
      return;
    }
    match.overflow.delete(socket.id);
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

  // Keeps a report's player record, bounded, as the member's newest, and the owner's ball record; a
  // ball record from anyone else is not relayed.
  function acceptReport(room, socketId, p) {
    const match = matches.get(room);
    const now = Date.now();
    const owner = room.owner === socketId;
    const player = boundPlayerRecord(p.player, socketId, owner, matchLength);
    const ball = owner ? boundBallRecord(p.ball) : undefined;
    if (!player || ball === null) match.drops.drop(socketId, 'gameData', `malformed ${player ? 'ball' : 'player'} record`);
    if (player) {
      match.players.set(socketId, player.record);
      match.pitch.reportDisc(socketId, player.disc, now);
    }
    if (ball) {
      match.ball = ball.record;
      match.pitch.setBall(ball.ball, now);
    }
  }

  // Checks the reports kept past the rate limit, so that a judgement uses each member's newest.
  function acceptOverflow(room) {
    const match = matches.get(room);
    for (const [socketId, p] of match.overflow) acceptReport(room, socketId, p);
    match.overflow.clear();
  }

  // Sends the reports gathered since the last relay: each member's newest player record, then the
  // owner's ball record when it sent one.
  function flush(room) {
    const match = matches.get(room);
    if (!match) return;
    acceptOverflow(room);
    if (match.players.size === 0 && !match.ball) return;
    const data = [];
    for (const side of [room.red, room.blue]) {
      for (const m of side) {
        const record = match.players.get(m.id);
        if (record) data.push(record);
      }
    }
    if (match.ball) data.push(match.ball);
    discardReports(match);
    if (data.length) io.to(room.ioRoom).emit('OnGameData', { data });
  }

  function discardReports(match) {
    match.players.clear();
    match.ball = null;
    match.overflow.clear();
  }

  // Kicks, goals and markers go to every member, the sender too, after the reports that came before them.
  function relay(room, event, payload) {
    flush(room);
    if (payload === undefined) io.to(room.ioRoom).emit(event);
    else io.to(room.ioRoom).emit(event, payload);
  }

  const dist = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);

  // A kick is relayed, rebuilt, while play is on, when its ball is within a kick's reach of the
  // kicker's disc and near where the server has the ball.
  const kick = (event) => (socket, p) => {
    const room = admittedRoom(socket, event);
    if (!room || !playing(socket, room, event)) return;
    const bounded = boundKick(event, p);
    if (bounded.problem) return drop(room, socket, event, bounded.problem);
    const side = room.sideOf(socket.id);
    const { kickOff, pitch } = matches.get(room);
    if (kickOff && side !== kickOff) return drop(room, socket, event, `the kick-off belongs to ${kickOff}`);
    acceptOverflow(room);
    const now = Date.now();
    const disc = pitch.disc(socket.id, now);
    const fromDisc = disc ? dist(bounded.ball, disc) : Infinity;
    if (fromDisc > KICK_RANGE) {
      return drop(room, socket, event, `its ball is ${fromDisc.toFixed(2)} from the kicker's disc, a kick reaches ${KICK_RANGE}`);
    }
    const ball = pitch.ballAt(now);
    const fromBall = dist(bounded.ball, ball);
    if (fromBall > KICK_BALL_TOLERANCE + Math.hypot(ball.vx, ball.vy) * KICK_BALL_LAG) {
      return drop(room, socket, event, `its ball is ${fromBall.toFixed(2)} from where the ball is`);
    }
    log.debug(`"${event}" from ${socket.id}: ball ${fromDisc.toFixed(2)} from the disc, ${fromBall.toFixed(2)} from the server's ball`);
    pitch.setBall(bounded.ball, now);
    // A kick is a touch: a kicker whose client did not end the kick-off first has it ended for it, so
    // the other side is never held out of a ball in play.
    if (kickOff) endKickOff(room, `${socket.id} kicked without a touch before`);
    relay(room, event, bounded.kick);
  };

  function goal(socket, p) {
    const room = admittedRoom(socket, 'goal');
    if (!room || !ownerOnly(socket, room, 'goal')) return;
    const match = matches.get(room);
    if (p.side !== '0' && p.side !== '1') return drop(room, socket, 'goal', 'side must be "0" or "1"');
    if (match.clock.paused) return drop(room, socket, 'goal', 'the last goal has not finished');
    if (!playing(socket, room, 'goal')) return;
    acceptOverflow(room);
    const away = pathToGoal(p.side, match.pitch.ball, GOAL_PATH_SECONDS);
    if (away > GOAL_REACH) return drop(room, socket, 'goal', `the ball is ${away.toFixed(2)} from that goal`);
    const now = Date.now();
    match.goals[p.side === '0' ? 'red' : 'blue']++;
    clearTimeout(match.timers.kickOff);
    match.kickOff = p.side === '0' ? 'blue' : 'red';
    match.clock.pause(now);
    clearTimeout(match.timers.end);
    scheduleGoalFinish(room, now + GOAL_BANNER_MS + GOAL_FINISH_WAIT_MS);
    relay(room, 'goal', { side: p.side });
  }

  function goalFinish(socket) {
    const room = admittedRoom(socket, 'goalFinish');
    if (!room || !ownerOnly(socket, room, 'goalFinish')) return;
    if (!matches.get(room).clock.paused) return drop(room, socket, 'goalFinish', 'no goal is being celebrated');
    finishGoal(room);
  }

  // Ends the pending goal: the clock runs again and every client puts discs and ball back.
  function finishGoal(room) {
    const match = matches.get(room);
    const now = Date.now();
    clearTimeout(match.timers.goal);
    match.clock.resume(now);
    scheduleEnd(room);
    // reports sent before the clients reset their discs and ball must not pull them back
    discardReports(match);
    match.pitch.reset(now);
    relay(room, 'goalFinish');
    scheduleKickOffEnd(room, config.kickOffWait * 1000);
  }

  // The server finishes a pending goal itself at `at` (ms) unless "goalFinish" comes first.
  function scheduleGoalFinish(room, at) {
    const match = matches.get(room);
    clearTimeout(match.timers.goal);
    const goalAt = match.clock.pausedSince;
    match.timers.goal = setTimeout(() => guarded(room, () => {
      if (match.finished || match.clock.pausedSince !== goalAt) return;
      log.info(`${room.name}: no "goalFinish" from the owner after the banner; the server finishes the goal`);
      finishGoal(room);
    }), Math.max(0, at - Date.now()));
  }

  // The first touch of the ball by the side whose kick-off is pending ends it.
  function disableLeftRight(socket) {
    const room = admittedRoom(socket, 'disableLeftRight');
    if (!room || !playing(socket, room, 'disableLeftRight')) return;
    const { kickOff } = matches.get(room);
    // A touch that comes after the kick-off ended (a teammate's touch or the server's own end got there
    // first, while this one was on its way) changes nothing and is no fault.
    if (!kickOff) return log.debug(`"disableLeftRight" from ${socket.id}: no kick-off is pending`);
    if (room.sideOf(socket.id) !== kickOff) return drop(room, socket, 'disableLeftRight', `the kick-off belongs to ${kickOff}`);
    endKickOff(room, `${socket.id} touched the ball`);
  }

  function endKickOff(room, how) {
    const match = matches.get(room);
    clearTimeout(match.timers.kickOff);
    log.info(`${room.name}: ${match.kickOff}'s kick-off taken, ${how}`);
    match.kickOff = null;
    relay(room, 'disableLeftRight');
  }

  // A side that never takes its kick-off would hold the other out for the rest of the match: after
  // `kickOffWait` seconds of play the server ends the kick-off itself.
  function scheduleKickOffEnd(room, ms) {
    const match = matches.get(room);
    clearTimeout(match.timers.kickOff);
    if (!config.kickOffWait) return;
    match.timers.kickOff = setTimeout(() => guarded(room, () => {
      if (match.finished || !match.kickOff || !match.clock.playing(Date.now())) return;
      endKickOff(room, `not in ${config.kickOffWait} s, so the server ended it`);
    }), ms);
  }

  function timeUp(socket, p) {
    const room = admittedRoom(socket, 'timeUp');
    if (!room || !ownerOnly(socket, room, 'timeUp')) return;
    const status = String(p.status);
    if (!STATUSES.test(status) || !scoreText(p.redGoal) || !scoreText(p.blueGoal)) {
      return drop(room, socket, 'timeUp', 'status must be 3 to 6 and the scores whole numbers');
    }
    const match = matches.get(room);
    const left = match.clock.secondsLeft(Date.now());
    if (!match.clock.started || left > TIMEUP_SLACK) {
      return drop(room, socket, 'timeUp', `${Math.ceil(left)} s are left on the server's clock`);
    }
    const { red, blue } = match.goals;
    const reported = { red: Number(p.redGoal), blue: Number(p.blueGoal) };
    if (reported.red !== red || reported.blue !== blue) {
      log.warn(`${room.name}: owner reported ${reported.red}:${reported.blue}, relayed goals were ${red}:${blue}; the server's count stands`);
    }
    relay(room, 'timeUp', { data: { status, redGoal: String(red), blueGoal: String(blue) } });
    if (status === FINISHED_STATUS) finish(room, 'timeUp', reported);
  }

  // Arms the server's own end of the match for when its clock is TIMEUP_GRACE past zero; nothing while
  // the clock stands still.
  function scheduleEnd(room) {
    const match = matches.get(room);
    clearTimeout(match.timers.end);
    const wait = match.clock.msUntil(Date.now(), -TIMEUP_GRACE);
    if (wait === null) return;
    match.timers.end = setTimeout(() => guarded(room, () => {
      if (match.finished) return;
      if (!match.clock.playing(Date.now())) return scheduleEnd(room);
      log.warn(`${room.name}: no "timeUp" from the owner ${TIMEUP_GRACE} s after the clock ran out; the server ends the match`);
      const { red, blue } = match.goals;
      relay(room, 'timeUp', { data: { status: FINISHED_STATUS, redGoal: String(red), blueGoal: String(blue) } });
      finish(room, 'clock');
    }), wait);
  }

  function guarded(room, fn) {
    try {
      fn();
    } catch (err) {
      log.error(`timer of ${room.name} failed:`, err);
    }
  }

  function stopTimers(match) {
    clearTimeout(match.timers.ready);
    clearTimeout(match.timers.end);
    clearTimeout(match.timers.goal);
    clearTimeout(match.timers.kickOff);
  }

  // How long the match ran from "allPlayerReady" and how many reports a second each member sent, for
  // whoever runs the server ("" before the start).
  function matchFigures(room) {
    const { startedAt, reportCounts } = matches.get(room);
    if (startedAt === null) return '';
    const seconds = (Date.now() - startedAt) / 1000;
    const rates = [...reportCounts].map(([id, n]) => `${id} ${(n / seconds).toFixed(1)}/s`);
    return `, ${seconds.toFixed(1)} s after the start; reports ${rates.join(', ') || 'none'}`;
  }

  // Ends the match: every member still in the room gets the result of the score (or the win,
  // when the other side has left), and the match is written down.
  function finish(room, reason, reported = null, winners = null) {
    const match = matches.get(room);
    if (match.finished) return;
    match.finished = true;
    rooms.matchOver(room);
    active.delete(room);
    stopTimers(match);
    discardReports(match);
    const { red, blue } = match.goals;
    const outcomes = ['red', 'blue'].flatMap((side) => room[side].map((m) => ({
      userId: m.userId, side, result: winners ? (side === winners ? 'w' : 'l') : outcome(side, red, blue),
    })));
    match.results.push(...matchRecords.finish(match.id, outcomes, match.results, match.goals, reported, reason));
    log.info(`${room.name} ended (${reason}) ${red}:${blue}${matchFigures(room)}`);
  }

  // A member left a room whose match had started: leaving counts as a loss, an emptied side
  // hands the others the win, and a new owner takes the clock over.
  function memberLeft(room, member, side, ownerLeft) {
    const match = matches.get(room);
    match.players.delete(member.id);
    match.overflow.delete(member.id);
    match.ready.delete(member.id);
    match.limits.delete(member.id);
    match.drops.forget(member.id);
    match.pitch.forget(member.id);
    if (ownerLeft) match.ball = null;
    if (match.finished || closing) {
      if (room.size === 0) {
        active.delete(room);
        stopTimers(match);
      }
      return;
    }
    const left = matchRecords.leaver(match.id, member.userId, side);
    if (left) match.results.push(left);
    if (room.size === 0) return finish(room, 'abandoned');
    if (room.red.length === 0 || room.blue.length === 0) {
      return finish(room, 'walkover', null, room.red.length ? 'red' : 'blue');
    }
    if (ownerLeft) {
      const now = Date.now();
      io.to(room.ioRoom).emit('roomOwnerChanged', { id: room.owner });
      // the new owner counts on from the server's clock
      if (match.clock.started) io.to(room.ioRoom).emit('time', { time: Math.max(0, Math.ceil(match.clock.secondsLeft(now))) });
      // its banner may have ended before it owned the room: then no one would end the goal
      if (match.clock.paused) scheduleGoalFinish(room, match.clock.pausedSince + GOAL_BANNER_MS);
    }
    checkAllReady(room);
  }

  const memberOnly = { payload: 'none' };
  // the six number texts of a kick (matchbounds.js bounds their values)
  const kickRules = { fields: { vx: 'string', vy: 'string', px: 'string', py: 'string', sx: 'string', sy: 'string' } };
  return {
    handlers: {
      playerReady: [{ fields: { r: 'string' } }, playerReady],
      allPlayerReady: [memberOnly, allPlayerReady],
      gameData: [{ fields: { player: 'object', ball: 'object' } }, gameData],
      throwBall: [kickRules, kick('throwBall')],
      throwBallPass: [kickRules, kick('throwBallPass')],
      goal: [{ fields: { side: 'string' } }, goal],
      // events without a payload are relayed with none, whatever the sender attached
      goalFinish: [memberOnly, goalFinish],
      disableLeftRight: [memberOnly, disableLeftRight],
      timeUp: [{ fields: { status: 'id', redGoal: 'id?', blueGoal: 'id?' } }, timeUp],
    },
    close() {
      closing = true;
      if (relayTimer) clearInterval(relayTimer);
      for (const room of active) stopTimers(matches.get(room));
    },
    flush,
    // the match of a room that has started, or undefined
    matchOf: (room) => matches.get(room),
  };
}

module.exports = { name: 'match', create, outcome };
