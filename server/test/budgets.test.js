'use strict';
// What one remote address may take of the server: connections open at once, events a second, and
// output its connections do not read, over Socket.IO and over HTTP.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const net = require('node:net');
const { startServer, connect, signedIn, wait } = require('./helpers');
const { rawSocket } = require('./rawsocket');

async function withServer(settings, body) {
  const server = await startServer(settings);
  try {
    await body(server);
  } finally {
    await server.stop();
  }
}

const socketsOf = (server, address) => [...server.io.sockets.sockets.values()].filter((s) => s.data.address === address).length;

async function until(condition, ms = 5000) {
  for (const end = Date.now() + ms; Date.now() < end; await wait(20)) if (condition()) return true;
  return condition();
}

// An HTTP GET of `path` from `localAddress`; resolves with the status.
function get(server, path, localAddress) {
  return new Promise((resolve, reject) => {
    http.get(`${server.url}${path}`, { localAddress, agent: false }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode));
    }).on('error', reject);
  });
}

test('connections per address: past the budget a handshake is refused, also when many race; others connect', () =>
  withServer({ connectionsPerAddress: 3 }, async (server) => {
    const three = await Promise.all([1, 2, 3].map(() => connect(server, { localAddress: '127.0.0.41' })));
    await assert.rejects(connect(server, { localAddress: '127.0.0.41' }));
    const raced = Array.from({ length: 10 }, () => rawSocket(server.url, { localAddress: '127.0.0.42' }).catch(() => null));
    await Promise.race([Promise.all(raced), wait(1000)]);
    await wait(100);
    assert.ok(socketsOf(server, '127.0.0.42') <= 3, `${socketsOf(server, '127.0.0.42')} open`);
    const other = await connect(server, { localAddress: '127.0.0.43' });
    three[0].close();
    assert.ok(await until(() => socketsOf(server, '127.0.0.41') === 2));
    const again = await connect(server, { localAddress: '127.0.0.41' });
    assert.ok(server.logLines.some((l) => l.includes('connection from 127.0.0.41 refused: 3 connections of that address are open')));
    for (const c of [...three, other, again]) c.close();
    for (const r of await Promise.all(raced)) r?.close();
  }));

test('a connection that never reads is closed once its unsent output passes the bound; the others go on', () =>
  withServer({ maxOutputBytes: 200000, tableReadsPerSecond: 100000, tableReadsPerAddress: 100000 }, async (server) => {
    const add = server.db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
        password_hash, coins, tickets, created_at) VALUES (?, ?, ?, ?, 'Some One', 'TR', 'x', 0, 0, 0)`);
    for (let i = 0; i < 100; i++) add.run(`dolgu${i}`.padEnd(24, 'x'), `dolgu${i}`.padEnd(24, 'x'), `d${i}@t.test`, `d${i}@t.test`);
    const { client: honest, user } = await signedIn(server, 'honest');
    const sink = await rawSocket(server.url, { localAddress: '127.0.0.44' });
    sink.stopReading();
    for (let i = 0; i < 4000; i++) sink.emit('allLeagues', { leagueID: 25 });
    assert.ok(await until(() => socketsOf(server, '127.0.0.44') === 0, 10000), 'closed');
    const lines = server.logLines.filter((l) => l.includes('does not read what it is sent'));
    assert.equal(lines.length, 1, lines.join('\n'));
    assert.match(lines[0], /\(127\.0\.0\.44\) does not read what it is sent: \d+ bytes unsent, more than 200000; closing it/);
    honest.emit('trainingPlay', { myID: user.id });
    await honest.next('trainingPlay');
    honest.close();
    sink.close();
  }));

test('events per address: past the budget its connections wait for the next second, nothing is lost', () =>
  withServer({ eventRateLimit: 0, eventRateLimitPerAddress: 50 }, async (server) => {
    const busy = await Promise.all([1, 2, 3].map(() => connect(server, { localAddress: '127.0.0.45' })));
    const other = await connect(server, { localAddress: '127.0.0.46' });
    for (const c of busy) for (let i = 0; i < 100; i++) c.emit('trainingExit');
    other.emit('trainingExit');
    await other.next('trainingExit');
    for (const c of busy) for (let i = 0; i < 100; i++) await c.next('trainingExit', 10000);
    const lines = server.logLines.filter((l) => l.includes('127.0.0.45 sends more than 50 events a second over its connections'));
    assert.ok(lines.length >= 1 && lines.length <= 2, lines.join('\n'));
    for (const c of [...busy, other]) c.close();
  }));

test('HTTP: a client that pipelines answers it never reads is cut off at the bound; past the address budget, 429', () =>
  withServer({ maxOutputBytes: 1000000, eventRateLimitPerAddress: 20 }, async (server) => {
    const { port } = server.address;
    const sink = net.connect({ port, host: '127.0.0.1', localAddress: '127.0.0.47' });
    await new Promise((r) => sink.once('connect', r));
    sink.pause();
    sink.write('GET /ads/creatives/video.png HTTP/1.1\r\nHost: x\r\n\r\n'.repeat(15));
    const closed = new Promise((r) => sink.once('close', r));
    sink.on('error', () => {});
    await wait(300);
    sink.resume(); // reading now only lets the socket see its end
    await closed;
    const lines = server.logLines.filter((l) => l.includes('HTTP connection from 127.0.0.47 does not read what it is sent'));
    assert.equal(lines.length, 1, lines.join('\n'));

    const statuses = [];
    for (let i = 0; i < 30; i++) statuses.push(await get(server, '/img/rewards/user.png', '127.0.0.48'));
    assert.ok(statuses.slice(0, 20).every((s) => s === 200), statuses.join(' '));
    assert.ok(statuses.includes(429), statuses.join(' '));
    assert.equal(await get(server, '/img/rewards/user.png', '127.0.0.49'), 200, 'another address');
  }));
