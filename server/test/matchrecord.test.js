'use strict';
// A match is written as it happens: its row and its members' when it starts, a leaver's loss when he
// leaves, the rest at its end; a match whose server stopped is closed as aborted and the members who
// had not left get their ticket back.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startServer, startMatch, allReady, wait } = require('./helpers');

const SETTINGS = { matchStartWait: 0.1, matchCountdown: 0 };

async function inTempDir(body) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ds-matchrecord-'));
  try {
    await body(path.join(dir, 'game.sqlite'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const rowsOf = (db, matchId) => db.prepare('SELECT user_id, side, result, paid FROM match_players WHERE match_id = ? ORDER BY user_id')
  .all(matchId).map((r) => [r.user_id, r.side, r.result, r.paid]);
const lastMatch = (db) => db.prepare('SELECT * FROM matches ORDER BY id DESC LIMIT 1').get();
const user = (db, id) => db.prepare('SELECT tickets, losses, games, last_matches FROM users WHERE id = ?').get(id);

test('the match row and its members are written at the start, a leaver\'s loss at once, the rest at the end', () =>
  inTempDir(async (dbPath) => {
    const server = await startServer({ ...SETTINGS, dbPath });
    try {
      const players = await startMatch(server, 3); // red: 1 and 3, blue: 2
      const [r1, b1, r2] = players;
      const started = lastMatch(server.db);
      assert.deepEqual([started.state, started.reason, started.ended_at], ['running', '', 0]);
      assert.deepEqual(rowsOf(server.db, started.id), [[r1.user.id, 'red', '', 1], [b1.user.id, 'blue', '', 1], [r2.user.id, 'red', '', 1]]);
      await allReady(players);
      r2.client.emit('roomLeave');
      await b1.client.next('roomLeave');
      assert.deepEqual(rowsOf(server.db, started.id)[2], [r2.user.id, 'red', 'l', 1], 'the leaver\'s row');
      assert.deepEqual({ ...user(server.db, r2.user.id) }, { tickets: 9, losses: 1, games: 1, last_matches: 'l,' });
      b1.client.close(); // blue empties: red wins
      await r1.client.next('roomLeave');
      await wait(50);
      const ended = lastMatch(server.db);
      assert.deepEqual([ended.id, ended.state, ended.reason], [started.id, 'finished', 'walkover']);
      assert.deepEqual(rowsOf(server.db, started.id).map((r) => r[2]), ['w', 'l', 'l']);
      for (const p of players) p.client.close();
    } finally {
      await server.stop();
    }
  }));

test('a running match whose server is gone is closed as aborted at the next start; the members who stayed are paid back', () =>
  inTempDir(async (dbPath) => {
    const first = await startServer({ ...SETTINGS, dbPath });
    const players = await startMatch(first, 3);
    const [r1, b1, r2] = players;
    await allReady(players);
    r2.client.emit('roomLeave');
    await b1.client.next('roomLeave');
    const { id } = lastMatch(first.db);
    // another server process on the same file that is running: its match is left alone
    const neighbour = await startServer({ ...SETTINGS, dbPath });
    assert.equal(lastMatch(neighbour.db).state, 'running');
    // the first server dies: its process is gone (a pid no process has)
    first.db.prepare('UPDATE matches SET server = ? WHERE id = ?').run('2147483646:crashed', id);
    for (const p of players) p.client.socket.io.engine.close();
    await first.stop();
    await neighbour.stop();

    const next = await startServer({ ...SETTINGS, dbPath });
    try {
      const m = lastMatch(next.db);
      assert.deepEqual([m.id, m.state, m.reason], [id, 'aborted', 'aborted']);
      assert.deepEqual(rowsOf(next.db, id).map((r) => [r[0], r[2]]), [[r1.user.id, 'a'], [b1.user.id, 'a'], [r2.user.id, 'l']]);
      assert.deepEqual([r1, b1, r2].map((p) => user(next.db, p.user.id).tickets), [10, 10, 9], 'the ticket back to those who stayed');
      assert.deepEqual([r1, b1].map((p) => user(next.db, p.user.id).games), [0, 0], 'no result for them');
      assert.equal(user(next.db, r2.user.id).losses, 1, 'the leaver keeps his loss');
      assert.equal(next.logLines.filter((l) => l.includes(`match ${id} was still running when its server stopped`)).length, 1);
    } finally {
      await next.stop();
    }
  }));

test('a server that is stopped closes its own running matches and pays their tickets back', () =>
  inTempDir(async (dbPath) => {
    const server = await startServer({ ...SETTINGS, dbPath });
    const players = await startMatch(server, 2);
    const { id } = lastMatch(server.db);
    await server.stop();
    const again = await startServer({ dbPath });
    try {
      assert.equal(lastMatch(again.db).state, 'aborted');
      assert.deepEqual(players.map((p) => user(again.db, p.user.id).tickets), [10, 10]);
      assert.equal(rowsOf(again.db, id).length, 2);
    } finally {
      await again.stop();
      for (const p of players) p.client.close();
    }
  }));
