'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, signedIn, wait, startMatch, allReady, scoreGoal } = require('./helpers');

let serial = 0;

const closeAll = (players) => players.forEach((p) => p.client.close());
const kick = (x) => ({ vx: '1.5', vy: '-2', px: String(x), py: '0.25', sx: '0.4', sy: '-1E-05' });
const report = (over = {}, ball = {}) => ({
  player: { s: 'whatever', vx: '0.5', vy: '-1', px: '1E-05', py: '3', ...over },
  ball: { s: 'ball', vx: '3', vy: '-1', px: '4', py: '1', ...ball },
});

describe('match start and relay', () => {
  let server;
  // a relay tick that never fires by itself: tests flush by hand to see exactly what one relay holds
  before(async () => { server = await startServer({ matchStartWait: 0.15, matchLength: 30, matchCountdown: 0, relayHz: 0.001 }); });
  after(() => server.stop());
  const roomOf = (p) => server.rooms.get(p.room.n);

  test('readiness list to every member, then "allPlayerReady" once and the match length', async () => {
    const [p1, p2] = await startMatch(server, 2);
    const { n, o } = p1.room;
    const entries = [p1, p2].map((p) => `{"id":"${p.client.id}","u":"${p.user.u}","d":"0","lm":"","tn":""}`);
    p1.client.emit('playerReady', { r: 'someOtherRoom' });
    p1.client.emit('playerReady', { r: n });
    for (const p of [p1, p2]) {
      assert.equal(JSON.stringify(await p.client.next('playerReady')),
        `{"room":{"n":"${n}","o":"${o}","s":"passive","h":0,"red":[${entries[0]}],"blue":[${entries[1]}],` +
        `"u":[{"id":"${p1.client.id}","s":"ready"},{"id":"${p2.client.id}","s":"notReady"}]}}`);
    }
    await p1.client.none('allPlayerReady', 100);
    assert.equal(p1.client.history.filter((e) => e === 'playerReady').length, 1, 'a wrong room name is dropped');
    p2.client.emit('playerReady', { r: n });
    for (const p of [p1, p2]) {
      const { room } = await p.client.next('playerReady');
      assert.deepEqual(room.u.map((r) => r.s), ['ready', 'ready']);
      assert.equal(await p.client.next('allPlayerReady'), undefined);
      assert.equal(JSON.stringify(await p.client.next('time')), '{"time":30}');
      assert.deepEqual(p.client.history.slice(-3), ['playerReady', 'allPlayerReady', 'time']);
    }
    // the clients' own "allPlayerReady" brings no second one
    p1.client.emit('allPlayerReady');
    p2.client.emit('allPlayerReady');
    p1.client.emit('playerReady', { r: n });
    await p1.client.next('playerReady');
    await p1.client.none('allPlayerReady');
    closeAll([p1, p2]);
  });

  test('"OnGameData": each member\'s newest record as sent, "s" its socket id, one ball record, the owner\'s', async () => {
    const players = await startMatch(server, 2);
    const [p1, p2] = players;
    await allReady(players);
    // the non-owner reports first and claims a clock; the owner reports twice
    p2.client.emit('gameData', report({ s: p1.client.id, t: 5 }, { px: '-7' }));
    p1.client.emit('gameData', report({ px: '0', t: 30 }));
    p1.client.emit('gameData', report({ vx: '1.5', t: 29 }, { vy: '2.5E-3' }));
    const match = server.match.of(roomOf(p1));
    for (let i = 0; i < 50 && match.players.size < 2; i++) await wait(10);
    await wait(20);
    server.match.flush(roomOf(p1));
    const expected = `{"data":[{"s":"${p1.client.id}","vx":"1.5","vy":"-1","px":"1E-05","py":"3","t":29},` +
      `{"s":"${p2.client.id}","vx":"0.5","vy":"-1","px":"1E-05","py":"3"},` +
      '{"s":"ball","vx":"3","vy":"2.5E-3","px":"4","py":"1"}]}';
    for (const p of players) assert.equal(JSON.stringify(await p.client.next('OnGameData')), expected);

    // nothing new, nothing relayed; a ball record from anyone but the owner is never relayed
    server.match.flush(roomOf(p1));
    p2.client.emit('gameData', report({}, { px: '-7' }));
    await wait(50);
    server.match.flush(roomOf(p1));
    const { data } = await p1.client.next('OnGameData');
    assert.deepEqual(data.map((r) => [r.s, r.px]), [[p2.client.id, '1E-05']]);
    await p1.client.none('OnGameData', 50);
    closeAll(players);
  });

  test('malformed reports and reports from outside the match are dropped', async () => {
    const players = await startMatch(server, 2);
    const [p1, p2] = players;
    await allReady(players);
    const outsider = await signedIn(server, `outsider${++serial}`);
    outsider.client.emit('gameData', report());
    outsider.client.emit('throwBall', kick(1));
    outsider.client.emit('disableLeftRight');
    // each record is judged on its own: every one of these is malformed
    const bad = [report({ vx: 0.5 }, { s: 'notTheBall' }), report({ px: 'NaN' }, { vx: 3 }), report({ py: '' }, { py: '1,5' }),
      report({ t: '179' }, { px: 'Infinity' }), report({ vy: 'Infinity' }, { vy: null }), { player: 'x', ball: [] }, { player: {} }];
    for (const payload of bad) p1.client.emit('gameData', payload);
    p1.client.emit('gameData', report({}, { s: 'notTheBall' })); // the player record of this one is fine
    p1.client.emit('throwBall', { ...kick(1), sx: 0.4 });
    await wait(100);
    server.match.flush(roomOf(p1));
    const { data } = await p2.client.next('OnGameData');
    assert.deepEqual(data.map((r) => r.s), [p1.client.id]);
    await p2.client.none('throwBall', 50);
    await p2.client.none('disableLeftRight', 0);
    closeAll([...players, outsider]);
  });

  test('kicks and markers reach every member, the sender too, unchanged and in one order, after earlier reports', async () => {
    const players = await startMatch(server, 3);
    const [p1, p2, p3] = players;
    await allReady(players);
    // p1 kicks at 1 and 3, p2 at 2 and 4: their discs go between their kicks first
    p1.client.emit('gameData', report({ px: '2', py: '0.25' }));
    p2.client.emit('gameData', report({ px: '3', py: '0.25' }));
    await wait(700); // a disc the server follows crosses the pitch no faster than 8 units a second
    p1.client.emit('gameData', report({ px: '2', py: '0.25' }));
    p1.client.emit('throwBall', kick(1));
    p2.client.emit('throwBallPass', kick(2));
    p3.client.emit('disableLeftRight');
    p1.client.emit('throwBallPass', kick(3));
    p2.client.emit('throwBall', kick(4));
    const seen = [];
    for (const p of players) {
      const order = [];
      for (let i = 0; i < 5; i++) {
        await wait(0);
        while (!p.client.queue.some((e) => ['throwBall', 'throwBallPass', 'disableLeftRight'].includes(e.event))) await wait(5);
        const entry = p.client.queue.find((e) => ['throwBall', 'throwBallPass', 'disableLeftRight'].includes(e.event));
        p.client.queue.splice(p.client.queue.indexOf(entry), 1);
        order.push(`${entry.event} ${JSON.stringify(entry.payload)}`);
      }
      seen.push(order);
    }
    assert.deepEqual(seen[1], seen[0]);
    assert.deepEqual(seen[2], seen[0]);
    const p1Kicks = seen[0].filter((e) => e.includes('"px":"1"') || e.includes('"px":"3"'));
    assert.deepEqual(p1Kicks, [`throwBall ${JSON.stringify(kick(1))}`, `throwBallPass ${JSON.stringify(kick(3))}`]);
    assert.ok(seen[0].includes('disableLeftRight undefined'));
    // the report sent before the first kick was relayed ahead of it
    const history = p2.client.history;
    assert.ok(history.indexOf('OnGameData') !== -1 && history.indexOf('OnGameData') < history.indexOf('throwBall'));
    closeAll(players);
  });

  test('owner-only messages; a departed owner is replaced and the clock goes on from the server\'s', async () => {
    const players = await startMatch(server, 3);
    const [p1, p2, p3] = players;
    await allReady(players);
    scoreGoal(p3, '0');
    p3.client.emit('timeUp', { status: '3', redGoal: '9', blueGoal: '0' });
    p1.client.emit('gameData', report({ t: 1 }));
    await wait(50);
    p1.client.emit('roomLeave');
    for (const p of [p2, p3]) {
      await p.client.next('roomLeave');
      assert.equal(JSON.stringify(await p.client.next('roomOwnerChanged')), `{"id":"${p2.client.id}"}`);
      // not the 1 s the old owner claimed: the 30 s match has only just begun
      assert.equal(JSON.stringify(await p.client.next('time')), '{"time":30}');
      assert.equal(p.client.queue.filter((e) => e.event === 'goal' || e.event === 'timeUp').length, 0);
    }
    p1.client.emit('goal', { side: '0' }); // no longer a member
    scoreGoal(p2, '1');
    for (const p of [p2, p3]) assert.equal(JSON.stringify(await p.client.next('goal')), '{"side":"1"}');
    closeAll(players);
  });
});

describe('match results', () => {
  let server;
  // a 1 s match: the owner's "timeUp" is taken at once
  before(async () => { server = await startServer({ matchStartWait: 0.15, matchLength: 1, matchCountdown: 0 }); });
  after(() => server.stop());
  const user = (id) => server.db.prepare('SELECT * FROM users WHERE id = ?').get(id);
  const setUser = (id, fields) => {
    for (const [k, v] of Object.entries(fields)) server.db.prepare(`UPDATE users SET ${k} = ? WHERE id = ?`).run(v, id);
  };

  test('goals counted by the server win over a false "timeUp"; stats, recent results and leagues move', async () => {
    const players = await startMatch(server, 2);
    const [red, blue] = players;
    assert.equal(red.found.team, 'red');
    await allReady(players);
    setUser(red.user.id, { league_points: 10, last_matches: 'l,l,d,l,l,', wins: 1, games: 2 });
    setUser(blue.user.id, { league: 10, league_points: 0, wins: 3, losses: 1, games: 4 });

    scoreGoal(red, '0');
    scoreGoal(red, '0'); // before "goalFinish": not a second goal
    red.client.emit('goalFinish');
    scoreGoal(red, '0');
    red.client.emit('goalFinish');
    for (const p of players) {
      for (let i = 0; i < 2; i++) {
        assert.equal(JSON.stringify(await p.client.next('goal')), '{"side":"0"}');
        assert.equal(await p.client.next('goalFinish'), undefined);
      }
      await p.client.none('goal', 0);
    }
    red.client.emit('timeUp', { status: '3', redGoal: '0', blueGoal: '3' });
    for (const p of players) {
      assert.equal(JSON.stringify(await p.client.next('timeUp')), '{"data":{"status":"3","redGoal":"2","blueGoal":"0"}}');
    }
    const r = user(red.user.id);
    assert.deepEqual([r.wins, r.losses, r.draws, r.games, r.last_matches, r.league, r.league_points],
      [2, 0, 0, 3, 'w,l,l,d,l,', 24, 0], 'red: promoted from 25 with 10 + 3 points');
    const b = user(blue.user.id);
    assert.deepEqual([b.wins, b.losses, b.games, b.last_matches, b.league, b.league_points],
      [3, 2, 5, 'l,', 11, 6], 'blue: relegated, a loss at 0 points');
    const m = server.db.prepare('SELECT * FROM matches ORDER BY id DESC LIMIT 1').get();
    assert.deepEqual([m.red_goals, m.blue_goals, m.reported_red, m.reported_blue, m.reason], [2, 0, 0, 3, 'timeUp']);
    // what a client asks when its player goes home from the result: the new figures, already written
    blue.client.emit('roomLeave');
    blue.client.emit('userInfo', { userID: String(blue.user.id) });
    const own = (await blue.client.next('userInfo')).data;
    assert.deepEqual([own.wi, own.lo, own.dr, own.g, own.wr, own.lm, own.l, own.lp], [3, 2, 0, 5, 60, 'l,', 11, 6]);

    // a second "timeUp" changes nothing; the sign-in record and the league table show the result
    red.client.emit('timeUp', { status: '3', redGoal: '5', blueGoal: '0' });
    await red.client.none('timeUp', 100);
    red.client.emit('signout', {});
    await red.client.next('signout');
    red.client.emit('signin', { type: 0, username: red.user.u, password: 'secret' });
    const { data } = await red.client.next('signin');
    assert.deepEqual([data.w, data.l, data.g, data.wr, data.lm, data.le], [2, 0, 3, 66.7, 'w,l,l,d,l,', 24]);
    red.client.emit('userLeagues', { leagueID: '25', myID: data.id });
    const table = (await red.client.next('userLeagues')).data;
    assert.equal(JSON.stringify(table.find((row) => row.u === red.user.u)), `{"u":"${red.user.u}","ls":0,"w":2,"c":"TR"}`);
    closeAll(players);
  });

  test('a draw at "timeUp"; a status other than 3 records nothing', async () => {
    const players = await startMatch(server, 2);
    const [p1, p2] = players;
    await allReady(players);
    scoreGoal(p1, '1');
    p1.client.emit('goalFinish');
    scoreGoal(p1, '0');
    p1.client.emit('timeUp', { status: '4', redGoal: '1', blueGoal: '1' });
    await p2.client.next('timeUp');
    assert.equal(user(p1.user.id).games, 0);
    p1.client.emit('timeUp', { status: 3, redGoal: 1, blueGoal: 1 });
    assert.equal(JSON.stringify((await p2.client.next('timeUp')).data), '{"status":"3","redGoal":"1","blueGoal":"1"}');
    for (const p of players) {
      const u = user(p.user.id);
      assert.deepEqual([u.draws, u.games, u.last_matches, u.league_points], [1, 1, 'd,', 1]);
    }
    // finding a match again leaves the finished room first
    p2.client.emit('matchFind', {});
    assert.equal((await p2.client.next('roomLeave')).username, p2.client.id);
    assert.notEqual((await p2.client.next('roomFound')).room.n, p2.room.n);
    assert.equal((await p1.client.next('roomLeave')).username, p2.client.id);
    assert.equal(user(p1.user.id).games, 1, 'leaving a finished match costs nothing');
    closeAll(players);
  });

  test('leaving a started match is a loss; the side left alone wins whatever the score', async () => {
    const players = await startMatch(server, 3); // red: 1 and 3, blue: 2
    const [r1, b1, r2] = players;
    await allReady(players);
    scoreGoal(r1, '1'); // blue leads 0:1
    await b1.client.next('goal');
    r2.client.emit('roomLeave');
    r2.client.emit('userInfo', { userID: String(r2.user.id) }); // asked at once, it has the loss already
    const own = (await r2.client.next('userInfo')).data;
    assert.deepEqual([own.lo, own.g, own.lm], [1, 1, 'l,']);
    await b1.client.next('roomLeave');
    assert.equal(user(r2.user.id).last_matches, 'l,');
    b1.client.close(); // blue empties: red wins although it was behind
    await r1.client.next('roomLeave');
    await wait(50);
    assert.equal(user(b1.user.id).last_matches, 'l,');
    assert.equal(user(r1.user.id).last_matches, 'w,');
    const m = server.db.prepare('SELECT * FROM matches ORDER BY id DESC LIMIT 1').get();
    assert.equal(m.reason, 'walkover');
    const rows = server.db.prepare('SELECT user_id, result FROM match_players WHERE match_id = ? ORDER BY user_id').all(m.id);
    assert.deepEqual(rows.map((x) => x.result), ['w', 'l', 'l']);
    closeAll(players);
  });
});

describe('relay at a steady rate', () => {
  let server;
  before(async () => { server = await startServer({ matchStartWait: 0.15, relayHz: 30 }); });
  after(() => server.stop());

  test('reports are relayed within a tick and only while there is something new', async () => {
    const players = await startMatch(server, 2);
    const [p1, p2] = players;
    await allReady(players);
    for (let i = 0; i < 5; i++) p1.client.emit('gameData', report({ px: String(i) }));
    const started = Date.now();
    const { data } = await p2.client.next('OnGameData', 500);
    assert.ok(Date.now() - started < 200);
    assert.equal(data.at(-1).s, 'ball');
    await wait(150);
    p2.client.drain('OnGameData');
    await p2.client.none('OnGameData', 150);
    closeAll(players);
  });
});

describe('relay of every report', () => {
  let server;
  before(async () => { server = await startServer({ matchStartWait: 0.15, relayHz: 0 }); });
  after(() => server.stop());

  test('with RELAY_HZ 0 each report goes out at once as its own list', async () => {
    const players = await startMatch(server, 2);
    const [p1, p2] = players;
    await allReady(players);
    for (let i = 0; i < 3; i++) p1.client.emit('gameData', report({ px: String(i) }));
    for (let i = 0; i < 3; i++) {
      const { data } = await p2.client.next('OnGameData');
      assert.deepEqual(data.map((r) => [r.s, r.px]), [[p1.client.id, String(i)], ['ball', '4']]);
    }
    closeAll(players);
  });
});

describe('a member that floods', () => {
  let server;
  before(async () => { server = await startServer({ matchStartWait: 0.15, relayHz: 0.001, reportRateLimit: 10, eventRateLimit: 0 }); });
  after(() => server.stop());
  const roomOf = (p) => server.rooms.get(p.room.n);

  test('reports past the rate are not relayed, but the room still gets the newest one', async () => {
    const players = await startMatch(server, 2);
    const [p1, p2] = players;
    await allReady(players);
    const socket = server.io.sockets.sockets.get(p1.client.id);
    for (let i = 0; i < 40; i++) p1.client.emit('gameData', report({ px: String(i / 4) }));
    for (let i = 0; i < 100 && (socket.data.reportRate?.count ?? 0) < 40; i++) await wait(10);
    server.match.flush(roomOf(p1));
    const { data } = await p2.client.next('OnGameData');
    assert.deepEqual(data.map((r) => [r.s, r.px]), [[p1.client.id, '9.75'], ['ball', '4']]);
    const warned = server.logLines.filter((l) => l.includes('more than 10 reports a second'));
    assert.equal(warned.length, 1, 'one line for the burst');
    server.match.flush(roomOf(p1));
    await p2.client.none('OnGameData', 50);
    closeAll(players);
  });
});

describe('a connection that floods', () => {
  let server;
  before(async () => { server = await startServer({ eventRateLimit: 50 }); });
  after(() => server.stop());

  test('is read more slowly past the event rate, without losing what it sent', async () => {
    const { client } = await signedIn(server, `flood${++serial}`);
    const socket = server.io.sockets.sockets.get(client.id);
    const ws = socket.conn.transport.socket;
    let pauses = 0;
    const pause = ws.pause.bind(ws);
    ws.pause = () => { pauses++; pause(); };
    let received = 0;
    socket.onAny((event) => { if (event === 'noise') received++; });
    const count = 3000;
    for (let i = 0; i < count; i++) client.emit('noise', { i });
    for (let i = 0; i < 1000 && received < count; i++) await wait(10);
    assert.equal(received, count);
    assert.ok(pauses >= 1, 'reading was never paused');
    assert.equal(server.logLines.filter((l) => l.includes('sends more than 50 events a second')).length, 1);
    client.close();
  });
});
