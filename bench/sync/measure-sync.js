#!/usr/bin/env node
// Measures how closely two clients in one online match agree: the distance between where each client
// shows the ball, and between where a disc's owner has it and where the other client shows it.
// Runs the real game server, two real clients (headless, on the real clock as players run them, driven
// through the control interface) and, with --delay, a proxy that holds every chunk 100 ms ± 20 ms in each
// direction (order kept).
//
// Both clients play: each runs legs at full stick, turns (the stick swept round, a quarter turn in a
// quarter of a second, as a thumb turns it; at once with --sharp-turns), stops dead for a while (a
// released stick stops a disc in one step) and starts again at full stick, and now and then chases the
// ball and shoots it, so the ball is measured while it moves too. The legs come from a seeded random
// sequence, the same for every mode of a run. Looks taken while a goal is celebrated are not counted:
// no reports flow then. Nor are those of the first half second after it, when each client puts the discs
// back on their spots as the goal's end reaches it (a network trip apart); they are given apart. The
// disc distance is also given without the first 0.35 s after each dead start or stop, which no client can
// know of sooner, and for those moments on their own: the overshoot when a player stops, and the lag
// when one starts from a stand (how far the owner is from where the other client still shows the disc).
//
//   node bench/sync/measure-sync.js [--delay] [--seconds 20] [--mode default|prediction|both] [--seed 7]
//                                   [--sharp-turns]
//
// --mode both (the default) plays one match in each mode, one after the other, with the same legs:
// "default" follows the reports as the client always has, "prediction" starts the clients with
// --remote-prediction. For each mode it prints the ball and disc distances (mean, 99th percentile, max),
// the overshoot when a player stops (how far past the spot where the owner stopped the other client
// shows the disc) and the lag when one starts.
'use strict';
const { spawn } = require('node:child_process');
const net = require('node:net');
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const readline = require('node:readline');

const repo = path.resolve(__dirname, '..', '..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
};
const delayed = process.argv.includes('--delay');
const seconds = Number(arg('--seconds', 20)) || 20;
const seed = Number(arg('--seed', 7)) || 7;
const modeArg = arg('--mode', 'both');
const sharp = process.argv.includes('--sharp-turns');
const modes = modeArg === 'both' ? ['default', 'prediction'] : [modeArg];
if (!modes.every((m) => m === 'default' || m === 'prediction')) {
  console.error('--mode is default, prediction or both');
  process.exit(2);
}

function startServer() {
  return new Promise((resolve, reject) => {
    const env = { ...process.env, PORT: '0', DB_PATH: ':memory:', MATCH_START_WAIT: '0', MATCH_LENGTH: String(seconds + 30) };
    const p = spawn('node', [path.join(repo, 'server/src/index.js')], { env, stdio: ['ignore', 'pipe', 'ignore'] });
    readline.createInterface({ input: p.stdout }).on('line', (line) => {
      const m = /listening on http:\/\/[^:]+:(\d+)/.exec(line);
      if (m) resolve({ proc: p, port: Number(m[1]) });
    });
    p.on('exit', () => reject(new Error('server ended')));
  });
}

// A TCP proxy that delays each chunk by 100 ms ± 20 ms, never reordering a direction.
function startProxy(targetPort) {
  return new Promise((resolve) => {
    const server = net.createServer((client) => {
      const upstream = net.connect(targetPort, '127.0.0.1');
      const pipe = (from, to) => {
        let last = 0;
        from.on('data', (chunk) => {
          const due = Math.max(Date.now() + 80 + Math.random() * 40, last);
          last = due;
          setTimeout(() => to.writable && to.write(chunk), due - Date.now());
        });
        from.on('close', () => setTimeout(() => to.destroy(), 150));
        from.on('error', () => {});
      };
      pipe(client, upstream);
      pipe(upstream, client);
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

class Client {
  constructor(url, name, extraArgs) {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'discsoccer-sync-'));
    this.name = name;
    const env = { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy', DISCSOCCER_SECRET_STORE: 'file' };
    this.proc = spawn(path.join(repo, 'build/discsoccer'),
      ['--headless', '--control', '--server', url, '--data-dir', this.dir, ...extraArgs],
      { env, stdio: ['pipe', 'pipe', fs.openSync(path.join(this.dir, 'client.log'), 'w')] });
    this.waiting = [];
    readline.createInterface({ input: this.proc.stdout }).on('line', (l) => this.waiting.shift()(JSON.parse(l)));
  }
  send(cmd) { return new Promise((resolve) => { this.waiting.push(resolve); this.proc.stdin.write(JSON.stringify(cmd) + '\n'); }); }
  async click(p, settle = 0.8) {
    for (let i = 0; i < 20; i++) { if ((await this.send({ cmd: 'click', path: p })).ok) break; await this.send({ cmd: 'wait', seconds: 0.25 }); }
    await this.send({ cmd: 'wait', seconds: settle });
  }
  async signUpAndIn() {
    for (let i = 0; i < 40 && (await this.send({ cmd: 'scene' })).scene !== 'Menu'; i++) await this.send({ cmd: 'wait', seconds: 0.25 });
    for (const b of ['//SettingsBtn', '//ProfileBtn', '//ProfileSignupBtn']) await this.click(b);
    for (const [p, t] of [['//signupNameSurname', 'Sync Test'], ['//signupUsername', this.name], ['//signupEmail', this.name + '@example.org'], ['//signupPassword', 'olcum-1']]) await this.send({ cmd: 'type', path: p, text: t });
    await this.click('//ProfileSignupOkeyBtn', 1); await this.click('//NotificationClose'); await this.click('//ProfileSigninBtn');
    await this.send({ cmd: 'type', path: '//signinUsernameEmail', text: this.name });
    await this.send({ cmd: 'type', path: '//signinPassword', text: 'olcum-1' });
    await this.click('//ProfileSigninOkeyBtn');
    for (let i = 0; i < 3 && (await this.send({ cmd: 'get', path: '//Settings' })).ok; i++) await this.click('//CloseBtn');
    // A new account's daily reward waits: it is taken, which brings the main screen back.
    const daily = await this.send({ cmd: 'get', path: '//Daily' });
    if (daily.ok && daily.visible) await this.click('//TakeBtn');
    while ((await this.send({ cmd: 'click', path: '//NotificationClose' })).ok) await this.send({ cmd: 'wait', seconds: 0.5 });
  }
  async get(p) { return this.send({ cmd: 'get', path: p }); }
  quit() { this.proc.stdin.end(); }
}

const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A small seeded generator (mulberry32), so that both modes play the same legs.
function random(seedValue) {
  let s = seedValue >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Plays one disc: legs at full stick, turns, dead stops and restarts, and chases of the ball that end in
// a shot. The stick turns at most TURN_RATE (a thumb sweeps it round; --sharp-turns turns it at once);
// a stop releases it and a restart pushes it straight to full, as a thumb does.
const TURN_RATE = 2 * Math.PI; // radians a second: a quarter turn in 0.25 s
// Seconds after a dead start or stop within which the other client cannot have heard of it yet (the
// report's road, 0.2 to 0.3 s with --delay), reported apart.
const UNKNOWN_YET = 0.35;
class Driver {
  constructor(client, rnd, sharp) {
    this.client = client;
    this.rnd = rnd;
    this.sharp = sharp;
    this.want = rnd() * 2 * Math.PI; // where the player means to go
    this.angle = this.want; // where the stick points
    this.last = 0;
    this.stops = []; // { at, direction, spot, copies }: each dead stop, with the other client's view of it
    this.starts = []; // { at, lags }: each start from a stand, with the owner's distance from the copy
    this.kicks = 0;
    this.startedOrStopped = -Infinity;
    this.next('run', 0);
  }
  next(kind, now) {
    if (this.kind === 'stop') {
      this.angle = this.want; // from a stand the stick goes straight where meant
      this.starts.push({ at: now, lags: [] });
    }
    if (this.kind === 'stop' || kind === 'stop') this.startedOrStopped = now;
    this.kind = kind;
    this.since = now;
    if (kind === 'run') this.length = 0.6 + this.rnd() * 0.9;
    if (kind === 'turn') {
      this.want += (this.rnd() < 0.5 ? -1 : 1) * (Math.PI / 2) * (this.rnd() < 0.25 ? 2 : 1);
      this.kind = 'run';
      this.length = 0.5 + this.rnd() * 0.9;
    }
    if (kind === 'stop') {
      this.length = 0.6 + this.rnd() * 0.6;
      this.stops.push({ at: now, direction: [Math.cos(this.angle), Math.sin(this.angle)], spot: null, copies: [] });
    }
    if (kind === 'chase') this.length = 3;
  }
  // The stick for this moment, from the owner's own view of its disc and the ball.
  decide(now, own, ball) {
    const dt = now - this.last;
    this.last = now;
    if (now - this.since >= this.length) {
      const r = this.rnd();
      this.next(this.kind !== 'run' ? 'run' : r < 0.45 ? 'turn' : r < 0.8 ? 'stop' : 'chase', now);
    }
    if (this.kind === 'stop') return [0, 0];
    // Away from the walls, whatever the leg says.
    if (own && (Math.abs(own[0]) > 9 || Math.abs(own[1]) > 5.2)) this.want = Math.atan2(-own[1], -own[0]);
    if (this.kind === 'chase' && own && ball) {
      const to = [ball[0] - own[0], ball[1] - own[1]];
      this.want = Math.atan2(to[1], to[0]);
      if (Math.hypot(to[0], to[1]) < 0.8) {
        this.kicks++;
        this.client.send({ cmd: 'key', key: 'space' });
        this.want += Math.PI; // and back off the way it came
        this.next('run', now);
      }
    }
    // The stick sweeps toward where the player means to go.
    let turn = Math.atan2(Math.sin(this.want - this.angle), Math.cos(this.want - this.angle));
    if (!this.sharp) turn = Math.max(-TURN_RATE * dt, Math.min(TURN_RATE * dt, turn));
    this.angle += turn;
    return [Math.cos(this.angle), Math.sin(this.angle)];
  }
}

const mean = (v) => v.reduce((s, x) => s + x, 0) / v.length;
const p99 = (v) => [...v].sort((x, y) => x - y)[Math.min(v.length - 1, Math.floor(v.length * 0.99))];
const stats = (v) => v.length ? `mean ${mean(v).toFixed(3)} p99 ${p99(v).toFixed(3)} max ${Math.max(...v).toFixed(3)} (${v.length})` : 'no samples';
// Looks this long after a goal celebration are given apart (the discs go back to their spots then).
const RESTART = 0.5;

async function measure(mode) {
  const server = await startServer();
  const proxy = delayed ? await startProxy(server.port) : null;
  const url = `ws://127.0.0.1:${proxy ? proxy.address().port : server.port}`;
  const tag = `${process.pid % 100000}${mode[0]}`;
  const extra = mode === 'prediction' ? ['--remote-prediction'] : [];
  const a = new Client(url, 'synca' + tag, extra), b = new Client(url, 'syncb' + tag, extra);
  await Promise.all([a.signUpAndIn(), b.signUpAndIn()]);
  for (const c of [a, b]) { await c.click('//PlayBtn'); await c.click('//FindMatchBtn'); await c.click('//FindMatchFindBtn'); }
  for (const c of [a, b]) for (let i = 0; i < 60 && (await c.send({ cmd: 'scene' })).scene !== 'Online'; i++) await c.send({ cmd: 'wait', seconds: 0.25 });
  await Promise.all([a.send({ cmd: 'wait', seconds: 4 }), b.send({ cmd: 'wait', seconds: 4 })]); // the start countdown
  const idA = (await a.send({ cmd: 'state' })).socketId, idB = (await b.send({ cmd: 'state' })).socketId;
  const drivers = [new Driver(a, random(seed * 31 + 1), sharp), new Driver(b, random(seed * 31 + 2), sharp)];
  const ball = [], movingBall = [], disc = [], settled = [], restart = [];
  let celebrated = 0, celebratedAt = -Infinity;
  const start = Date.now(), end = start + seconds * 1000;
  while (Date.now() < end) {
    const now = (Date.now() - start) / 1000;
    // One look at both pitches: each client answers its three in the same frame.
    const [ba, da, db2, ga, bb, db, da2, gb] = await Promise.all([a.get('//top'), a.get('//' + idA), a.get('//' + idB),
      a.get('//goalImg'), b.get('//top'), b.get('//' + idB), b.get('//' + idA), b.get('//goalImg')]);
    if (!(ba.position && bb.position && da.position && db.position && da2.position && db2.position)) { console.error(JSON.stringify([ba, da, db2, bb, db, da2])); break; }
    const sticks = [drivers[0].decide(now, da.position, ba.position), drivers[1].decide(now, db.position, bb.position)];
    const steer = Promise.all([a.send({ cmd: 'joystick', x: sticks[0][0], y: sticks[0][1] }), b.send({ cmd: 'joystick', x: sticks[1][0], y: sticks[1][1] })]);
    // While a goal is celebrated no reports flow and the discs are put back afterwards: not measured.
    const celebrating = [ga, gb].some((g) => !g.anchoredPosition || g.anchoredPosition[0] !== 1920);
    if (celebrating) { celebrated++; celebratedAt = now; await steer; await sleep(30); continue; }
    const discs = [[drivers[0], dist(da.position, da2.position)], [drivers[1], dist(db.position, db2.position)]];
    if (now - celebratedAt < RESTART) { for (const [, e] of discs) restart.push(e); await steer; await sleep(30); continue; }
    const d = dist(ba.position, bb.position);
    ball.push(d);
    if (ba.velocity && Math.hypot(...ba.velocity) > 0.5) movingBall.push(d);
    for (const [driver, e] of discs) {
      disc.push(e);
      const started = driver.starts[driver.starts.length - 1];
      if (started && driver.kind !== 'stop' && now - started.at <= UNKNOWN_YET) started.lags.push(e);
      // No client can know of a dead start or stop before a report of it has come through.
      if (now - driver.startedOrStopped > UNKNOWN_YET) settled.push(e);
    }
    // Overshoot: how far past the stop spot, along the way it was going, the other client shows the disc.
    for (const [driver, own, copy] of [[drivers[0], da.position, da2.position], [drivers[1], db.position, db2.position]]) {
      const s = driver.stops[driver.stops.length - 1];
      if (s && driver.kind === 'stop' && now - s.at <= 0.8) {
        s.spot = own; // where the owner stands (it stopped in one step)
        s.copies.push(copy);
      }
    }
    await steer;
    await sleep(30);
  }
  const overshoot = [];
  for (const driver of drivers)
    for (const s of driver.stops)
      if (s.spot && s.copies.length > 2)
        overshoot.push(Math.max(0, ...s.copies.map((c) => (c[0] - s.spot[0]) * s.direction[0] + (c[1] - s.spot[1]) * s.direction[1])));
  const lag = [];
  for (const driver of drivers) for (const s of driver.starts) if (s.lags.length) lag.push(Math.max(...s.lags));
  const kicks = drivers[0].kicks + drivers[1].kicks;
  a.quit(); b.quit(); server.proc.kill('SIGTERM'); if (proxy) proxy.close();
  await sleep(500);
  return { mode, ball, movingBall, disc, settled, restart, overshoot, lag, kicks, celebrated };
}

(async () => {
  console.log(`network: ${delayed ? '100 ms ± 20 ms added each way' : 'loopback'}; ${seconds} s a mode; seed ${seed}; ` +
    `${sharp ? 'the stick turns at once' : 'the stick turns a quarter turn in 0.25 s'}`);
  for (const mode of modes) {
    const r = await measure(mode);
    console.log(`mode ${r.mode}:`);
    console.log(`  ball, client A vs client B:        ${stats(r.ball)} world units`);
    console.log(`  ball while it moves:               ${stats(r.movingBall)} (${r.kicks} shots pressed in reach)`);
    if (r.celebrated) console.log(`  (${r.celebrated} looks during goal celebrations not measured)`);
    console.log(`  each disc, its owner vs the copy:  ${stats(r.disc)} world units`);
    console.log(`  the same, from ${UNKNOWN_YET} s after a start or stop: ${stats(r.settled)} world units`);
    console.log(`  overshoot when a player stops:     ${stats(r.overshoot)} world units`);
    console.log(`  lag when a player starts:          ${stats(r.lag)} world units`);
    console.log(`  each disc in the ${RESTART} s after a goal:  ${stats(r.restart)} world units`);
  }
  setTimeout(() => process.exit(0), 200);
})().catch((e) => { console.error(e); process.exit(1); });
