'use strict';
// League tables under a flood of reads: built once and kept until the database changes, and read at a
// rate of their own per connection and per address.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const Database = require('better-sqlite3');
const { TableCache } = require('../src/leagues');
const { startServer, connect, wait } = require('./helpers');

test('a table is built once, and again after a write here or a commit of another process on the file', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ds-cache-'));
  try {
    const file = path.join(dir, 'cache.sqlite');
    const db = new Database(file);
    db.pragma('journal_mode = WAL');
    db.exec('CREATE TABLE t (v INTEGER); CREATE TABLE other (v INTEGER)');
    const elsewhere = new Database(file);
    const cache = new TableCache(db);
    let builds = 0;
    const read = () => cache.get('users 1', () => { builds++; return db.prepare('SELECT v FROM t').all(); });
    const steps = [
      // [what happens before the reads, builds after 100 reads]
      [() => {}, 1],
      [() => {}, 1],
      [() => db.prepare('INSERT INTO t VALUES (1)').run(), 2],
      [() => db.prepare('INSERT INTO other VALUES (1)').run(), 3], // any write of this connection
      [() => elsewhere.prepare('INSERT INTO t VALUES (2)').run(), 4],
      [() => {}, 4],
    ];
    for (const [[before, expected], i] of steps.map((s, i) => [s, i])) {
      before();
      for (let n = 0; n < 100; n++) read();
      assert.equal(builds, expected, `step ${i}`);
    }
    assert.deepEqual(read().map((r) => r.v), [1, 2]);
    db.close();
    elsewhere.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('table reads past their rate are dropped, per connection and per address', async () => {
  const server = await startServer({ tableReadsPerSecond: 2, tableReadsPerAddress: 3 });
  try {
    const answered = async (client, event, n) => {
      for (let i = 0; i < n; i++) client.emit(event, { leagueID: 25 });
      await wait(300);
      const got = client.queue.filter((e) => e.event === event).length;
      client.drain(event);
      return got;
    };
    const one = await connect(server, { localAddress: '127.0.0.51' });
    assert.equal(await answered(one, 'allLeagues', 20), 8, 'a burst of four times the rate');
    const other = await connect(server, { localAddress: '127.0.0.52' });
    assert.equal(await answered(other, 'allTeamLeagues', 3), 3, 'another connection and address');
    const since = Date.now();
    await wait(1000);
    const later = await answered(one, 'allLeagues', 10);
    const seconds = (Date.now() - since) / 1000;
    assert.ok(later >= Math.floor(2 * (seconds - 0.3)) && later <= Math.ceil(2 * seconds) + 1, `then the rate: ${later} in ${seconds} s`);
    assert.equal(server.logLines.filter((l) => l.includes(`"allLeagues" from ${one.id} dropped: more than 2 table reads a second`)).length, 1);

    const crowd = await Promise.all([1, 2, 3, 4].map(() => connect(server, { localAddress: '127.0.0.53' })));
    const counts = await Promise.all(crowd.map((c) => answered(c, 'allLeagues', 5)));
    assert.equal(counts.reduce((a, b) => a + b, 0), 12, `the address's burst: ${counts.join(' ')}`);
    for (const c of [one, other, ...crowd]) c.close();
  } finally {
    await server.stop();
  }
});
