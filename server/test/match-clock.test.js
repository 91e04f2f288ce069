'use strict';
// The server ends what the owner leaves unended: a goal whose banner nobody finishes and a match whose
// "timeUp" never comes; and it starts a match that a member never reports ready for. These wait for the clients' banner (2.6 s) and the server's grace (5 s), so the
// tests run side by side.
const { test, describe } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, wait, startMatch, allReady } = require('./helpers');

const closeAll = (players) => players.forEach((p) => p.client.close());
const goalReport = {
  player: { s: 'x', vx: '0', vy: '0', px: '-2.2', py: '-0.718' },
  ball: { s: 'ball', vx: '0', vy: '0', px: '11.5', py: '0' }, // in front of the right goal
};

// Each test has a server of its own, so that their matches run at the same time without meeting.
const settings = { matchStartWait: 0.15, matchLength: 1, matchCountdown: 0, relayHz: 0.001 };
function serverTest(name, body, more = {}) {
  test(name, async () => {
    const server = await startServer({ ...settings, ...more });
    try {
      await body(server);
    } finally {
      await server.stop();
    }
  });
}

describe('the server\'s own ends', { concurrency: true }, () => {
  serverTest('the owner leaves during a goal: the goal ends when the banner has gone', async (server) => {
    const players = await startMatch(server, 3);
    const [owner, next, third] = players;
    await allReady(players);
    owner.client.emit('gameData', goalReport);
    owner.client.emit('goal', { side: '0' });
    await next.client.next('goal');
    const scored = Date.now();
    await wait(500);
    owner.client.emit('roomLeave');
    assert.equal((await next.client.next('roomOwnerChanged')).id, next.client.id);
    // the new owner's banner may have ended before it owned the room; the server ends the goal instead
    for (const p of [next, third]) assert.equal(await p.client.next('goalFinish', 4000), undefined);
    const after = Date.now() - scored;
    assert.ok(after >= 2500 && after < 3500, `goalFinish ${after} ms after the goal`);
    next.client.emit('goalFinish'); // its own, late: there is no goal to finish any more
    await third.client.none('goalFinish', 100);
    closeAll(players);
  });

  serverTest('an owner that never ends its goal: the server does, after the banner and a wait', async (server) => {
    const players = await startMatch(server, 2);
    const [owner, other] = players;
    await allReady(players);
    owner.client.emit('gameData', goalReport);
    owner.client.emit('goal', { side: '0' });
    await other.client.next('goal');
    const scored = Date.now();
    await other.client.next('goalFinish', 7000);
    const after = Date.now() - scored;
    assert.ok(after >= 5500 && after < 6500, `goalFinish ${after} ms after the goal`);
    closeAll(players);
  });

  serverTest('an owner that never ends the match: the server does by its clock, and the score counts', async (server) => {
    const players = await startMatch(server, 2);
    const [owner, other] = players;
    await allReady(players);
    const started = Date.now();
    const { data } = await other.client.next('timeUp', 8000);
    const after = Date.now() - started;
    assert.ok(after >= 5900 && after < 7000, `"timeUp" ${after} ms after the start of a 1 s match`);
    assert.equal(JSON.stringify(data), '{"status":"3","redGoal":"0","blueGoal":"0"}');
    const m = server.db.prepare('SELECT * FROM matches WHERE room = ?').get(owner.room.n);
    assert.equal(m.reason, 'clock');
    const games = players.map((p) => server.db.prepare('SELECT draws, games FROM users WHERE id = ?').get(p.user.id));
    assert.deepEqual(games, [{ draws: 1, games: 1 }, { draws: 1, games: 1 }]);
    closeAll(players);
  });

  serverTest('a member that never reports ready: play starts without it, and for it once it does', async (server) => {
    const players = await startMatch(server, 2);
    const [ready, late] = players;
    ready.client.emit('playerReady', { r: ready.room.n });
    await ready.client.next('playerReady');
    const asked = Date.now();
    assert.equal(await ready.client.next('allPlayerReady', 2000), undefined);
    assert.ok(Date.now() - asked >= 400, 'not before the wait');
    await wait(300);
    late.client.drain();
    late.client.emit('playerReady', { r: late.room.n });
    await late.client.next('playerReady');
    assert.equal(await late.client.next('allPlayerReady'), undefined);
    // the 30 s match has run for a moment: its time left in whole seconds, rounded up
    assert.equal(JSON.stringify(await late.client.next('time')), '{"time":30}');
    await ready.client.none('allPlayerReady', 100); // once only for those who started
    closeAll(players);
  }, { matchReadyWait: 0.5, matchLength: 30 });
});
