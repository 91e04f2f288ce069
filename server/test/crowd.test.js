'use strict';
// Nothing honest is refused: thirty players behind one address (a school, a café) sign up, sign in and
// play at once with the default budgets.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, connect, wait } = require('./helpers');

const PLAYERS = 30;
const FRAME_MS = 1000 / 60;

const record = (px) => ({ s: 'x', vx: '0', vy: '0', px: String(px), py: '0' });
const BALL = { s: 'ball', vx: '0', vy: '0', px: '0', py: '0' };

test('thirty players from one address sign up, sign in and play five matches at once', async () => {
  // full rooms start at once; the match is three seconds long and has no countdown, to keep the test short
  const server = await startServer({ matchStartWait: 30, matchLength: 3, matchCountdown: 0 });
  try {
    const clients = await Promise.all(Array.from({ length: PLAYERS }, () => connect(server)));
    const names = clients.map((_, i) => `okul${i}`);
    clients.forEach((c, i) => c.emit('signup', { namesurname: `Öğrenci ${i}`, username: names[i], password: 'ders-arasi',
      email: `${names[i]}@okul.test`, country: 'TR' }));
    assert.deepEqual(await Promise.all(clients.map((c) => c.first(['signup', 'notification'], 20000).then((a) => a.event))),
      Array(PLAYERS).fill('signup'));
    clients.forEach((c, i) => c.emit('signin', { type: 0, username: names[i], password: 'ders-arasi' }));
    const users = await Promise.all(clients.map((c) => c.first(['signin', 'notification'], 20000)
      .then((a) => (a.event === 'signin' ? a.payload.data : assert.fail(a.payload.msg)))));

    // the play screen's table, then the search
    clients.forEach((c, i) => c.emit('userLeagues', { leagueID: 25, myID: users[i].id }));
    await Promise.all(clients.map((c) => c.next('userLeagues')));
    clients.forEach((c, i) => c.emit('matchFind', { myID: users[i].id }));
    const rooms = await Promise.all(clients.map(async (c) => {
      for (;;) {
        const { room } = await c.next('roomUpdate', 10000);
        if (room.s === 'passive') return room;
      }
    }));
    assert.equal(new Set(rooms.map((r) => r.n)).size, PLAYERS / 6, 'five full rooms');
    clients.forEach((c, i) => c.emit('playerReady', { r: rooms[i].n }));
    await Promise.all(clients.map((c) => c.next('allPlayerReady', 10000)));

    // three seconds of play: every member reports every frame (the ball of the owners' reports counts)
    const owners = new Set(rooms.map((r) => r.o));
    const until = Date.now() + 3000;
    while (Date.now() < until) {
      clients.forEach((c, i) => c.emit('gameData', { player: record((i % 6) - 3), ball: BALL }));
      await wait(FRAME_MS);
    }
    for (const c of clients) if (owners.has(c.id)) c.emit('timeUp', { status: '3', redGoal: '0', blueGoal: '0' });
    const ends = await Promise.all(clients.map((c) => c.next('timeUp', 10000)));
    assert.ok(ends.every((e) => JSON.stringify(e) === '{"data":{"status":"3","redGoal":"0","blueGoal":"0"}}'));
    for (const [i, c] of clients.entries()) {
      const relayed = c.queue.filter((e) => e.event === 'OnGameData').flatMap((e) => e.payload.data.map((r) => r.s));
      const mates = [...rooms[i].red, ...rooms[i].blue].map((m) => m.id);
      assert.deepEqual(mates.filter((id) => !relayed.includes(id)), [], `player ${i} saw every member of its room`);
    }
    const games = server.db.prepare("SELECT games FROM users WHERE username LIKE 'okul%'").all().map((r) => r.games);
    assert.deepEqual(games, Array(PLAYERS).fill(1));
    const refused = server.logLines.filter((l) => /refused|dropped|sends more than|does not read|failed/.test(l) && !l.includes('DEBUG'));
    assert.deepEqual(refused, []);
    for (const c of clients) c.close();
  } finally {
    await server.stop();
  }
});
