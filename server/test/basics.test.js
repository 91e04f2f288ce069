'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startServer, connect, signedIn, wait, TestClient } = require('./helpers');
const { guard } = require('../src/guard');
const { createLogger } = require('../src/log');

describe('guard', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  test('malformed payloads to every handler are dropped or refused, and the server carries on', async () => {
    const { client, user } = await signedIn(server, 'guarded');
    const bad = ['text', 42, [1, 2], null, undefined, true,
      { username: 5, password: [], player: 'x', ball: 7, r: {}, side: 1, status: [], leagueID: {}, myID: 'abc', vx: 1 }];
    // ("signout" is left out: with no payload it rightly signs the connection out)
    const events = ['signin', 'signup', 'userLeagues', 'allLeagues', 'teamLeagues', 'allTeamLeagues',
      'trainingPlay', 'trainingExit', 'matchFind', 'playerReady', 'allPlayerReady', 'gameData', 'throwBall',
      'throwBallPass', 'goal', 'goalFinish', 'disableLeftRight', 'timeUp', 'teamCreate', 'discBuy', 'noSuchEvent'];
    for (const event of events) for (const payload of bad) client.emit(event, payload);
    // still signed in and answering
    client.emit('trainingPlay', { myID: user.id });
    await client.next('trainingPlay');
    assert.deepEqual(server.logLines.filter((l) => l.includes('failed')), [], 'no handler threw');
    assert.ok(server.logLines.some((l) => l.includes('"gameData" from') && l.includes('dropped')));
    const other = await connect(server);
    other.emit('signin', { type: 0, username: 'guarded', password: 'secret' });
    assert.equal((await other.next('notification')).msg, 'userOnline');
    client.close();
    other.close();
  });

  test('a flood of one malformed event writes one drop line, then a count at most every 10 s', async () => {
    const { client, user } = await signedIn(server, 'flooder');
    for (let i = 0; i < 50; i++) client.emit('userLeagues', { leagueID: {}, myID: user.id });
    client.emit('trainingPlay', { myID: user.id });
    await client.next('trainingPlay');
    const lines = server.logLines.filter((l) => l.includes(`"userLeagues" from ${client.id} dropped`));
    assert.equal(lines.length, 1, lines.join('\n'));
    client.close();
  });

  test('a request naming another user as "myID" is dropped', async () => {
    const { client, user } = await signedIn(server, 'honest');
    client.emit('userLeagues', { leagueID: '25', myID: user.id + 1000 });
    await client.none('userLeagues');
    client.emit('userLeagues', { leagueID: '25', myID: user.id });
    assert.ok(Array.isArray((await client.next('userLeagues')).data));
    client.close();
  });

  test('a handler that throws or rejects is logged, not raised', async () => {
    const lines = [];
    const ctx = { log: createLogger('debug', (l) => lines.push(l)) };
    const socket = { id: 'sock1', data: { userId: null }, emit() {} };
    guard(ctx, socket, 'boom', {}, () => { throw new Error('kaput'); })({});
    guard(ctx, socket, 'later', {}, async () => { throw new Error('async kaput'); })({});
    await wait(10);
    assert.equal(lines.filter((l) => l.includes('ERROR handler "boom" failed for sock1') && l.includes('kaput')).length, 1);
    assert.equal(lines.filter((l) => l.includes('ERROR handler "later" failed') && l.includes('async kaput')).length, 1);
  });
});

describe('online count and training', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  test('"onlineCount": once to a new connection, then at most once a second to the signed-in ones when it changed', async () => {
    const a = await connect(server);
    assert.equal(JSON.stringify(await a.next('onlineCount')), '{"c":1}');
    const { client: b } = await signedIn(server, 'counted');
    assert.deepEqual(b.history.filter((e) => e === 'onlineCount'), ['onlineCount'], 'its own count when it opened');
    const told = []; // [ms, count] as b hears them
    b.socket.on('onlineCount', ({ c }) => told.push([Date.now(), c]));
    // four more come and two of them go: a message a second at most, and the count at the end
    const churn = await Promise.all([1, 2, 3, 4].map(() => connect(server)));
    churn[0].close();
    churn[1].close();
    await wait(2500);
    assert.ok(told.length >= 1 && told.at(-1)[1] === 4, JSON.stringify(told));
    for (let i = 1; i < told.length; i++) assert.ok(told[i][0] - told[i - 1][0] >= 950, JSON.stringify(told));
    assert.ok(told.every(([, c], i) => i === 0 || c !== told[i - 1][1]), 'only when it changed');
    await a.none('onlineCount', 0); // signed out: only its own count when it opened
    // the count it knows is told again at sign-in only when it has changed
    a.emit('signin', { type: 0, username: 'counted', password: 'wrong' });
    await a.next('notification');
    await a.none('onlineCount', 0);
    for (const c of [a, b, churn[2], churn[3]]) c.close();
  });

  test('training is answered to the sender only; starting needs a sign-in, leaving does not', async () => {
    const { client, user } = await signedIn(server, 'trainee');
    const bystander = await connect(server);
    for (const event of ['trainingPlay', 'trainingExit']) {
      client.emit(event, { myID: user.id });
      assert.equal(JSON.stringify(await client.next(event)), '{}');
    }
    bystander.emit('trainingPlay', { myID: user.id });
    assert.equal((await bystander.next('notification')).msg, 'pleaseLogin');
    // a connection that is not signed in (or no longer) can always leave training
    for (const payload of [{ myID: user.id }, {}, undefined]) {
      bystander.emit('trainingExit', payload);
      assert.equal(JSON.stringify(await bystander.next('trainingExit')), '{}');
    }
    client.emit('signout', { myID: user.id });
    await client.next('signout');
    client.emit('trainingExit', { myID: user.id });
    assert.equal(JSON.stringify(await client.next('trainingExit')), '{}');
    await bystander.none('trainingPlay');
    await bystander.none('notification');
    assert.deepEqual(client.history.filter((e) => e.startsWith('training')), ['trainingPlay', 'trainingExit', 'trainingExit']);
    client.close();
    bystander.close();
  });
});

describe('reward pictures', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  test('both pictures are served as PNG with caching headers; other paths are not found', async () => {
    const etags = [];
    for (const name of ['user', 'team']) {
      const url = `${server.url}/img/rewards/${name}.png`;
      const res = await fetch(url);
      assert.equal(res.status, 200);
      assert.equal(res.headers.get('content-type'), 'image/png');
      assert.equal(res.headers.get('cache-control'), 'public, max-age=3600');
      const body = Buffer.from(await res.arrayBuffer());
      assert.deepEqual([...body.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10]);
      assert.equal(Number(res.headers.get('content-length')), body.length);
      const etag = res.headers.get('etag');
      etags.push(etag);
      const again = await fetch(url, { headers: { 'If-None-Match': etag } });
      assert.equal(again.status, 304, 'unchanged since the client got it');
      assert.equal((await again.arrayBuffer()).byteLength, 0);
      assert.equal((await fetch(url, { headers: { 'If-None-Match': '"other"' } })).status, 200);
    }
    assert.notEqual(etags[0], etags[1]);
    for (const p of ['/img/rewards/other.png', '/img/rewards/%2e%2e/%2e%2e/package.json', '/']) {
      assert.equal((await fetch(server.url + p)).status, 404, p);
    }
  });
});

describe('the server process', () => {
  const entry = path.join(__dirname, '..', 'src', 'index.js');

  function run(env) {
    const child = spawn(process.execPath, [entry], { env: { PATH: process.env.PATH, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    child.out = '';
    child.err = '';
    child.stdout.on('data', (d) => { child.out += d; });
    child.stderr.on('data', (d) => { child.err += d; });
    child.exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    child.listening = new Promise((resolve, reject) => {
      child.stdout.on('data', () => {
        const m = child.out.match(/^listening on http:\/\/127\.0\.0\.1:(\d+)\n/);
        if (m) resolve(Number(m[1]));
      });
      child.exited.then((code) => reject(new Error(`exited ${code}: ${child.err}`)));
    });
    child.listening.catch(() => {}); // awaited only by tests that expect a start

    return child;
  }

  test('prints one listening line, keeps its data across restarts and exits 0 on SIGTERM', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ds-server-'));
    const env = { PORT: '0', DB_PATH: path.join(dir, 'new', 'game.sqlite'), LOG_LEVEL: 'info' };
    try {
      let child = run(env);
      let port = await child.listening;
      const server = { url: `http://127.0.0.1:${port}` };
      const { client } = await signedIn(server, 'persistent');
      client.close();
      child.kill('SIGTERM');
      assert.equal(await child.exited, 0);
      assert.equal(child.out.split('\n').filter(Boolean).length, 1, 'stdout holds only the listening line');
      assert.match(child.err, /migrated to schema version 4/);

      child = run({ ...env, SIGNIN_LIMIT_PER_CONNECTION: '5' });
      port = await child.listening;
      const again = await new TestClient(`http://127.0.0.1:${port}`).connected();
      again.emit('signin', { type: 0, username: 'persistent', password: 'secret' });
      assert.equal((await again.next('signin')).data.u, 'persistent');
      assert.doesNotMatch(child.err, /migrated/);
      again.close();
      child.kill('SIGINT');
      assert.equal(await child.exited, 0);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('an unusable setting stops the start with a message that names it', async () => {
    const child = run({ PORT: 'abc', DB_PATH: ':memory:' });
    assert.equal(await child.exited, 1);
    assert.match(child.err, /PORT must be a number/);
    assert.equal(child.out, '');
  });
});
