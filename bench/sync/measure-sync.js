#!/usr/bin/env node
// Measures how closely two clients in one online match agree: the distance between where each
// client shows the ball, and between where a disc's owner has it and where the other client shows it.
// Runs the real game server, two real clients (headless, driven through the control interface) and,
// with --delay, a proxy that holds every chunk 100 ms ± 20 ms in each direction (order kept).
//
//   node bench/sync/measure-sync.js [--delay] [--seconds 20]
'use strict';
const { spawn } = require('node:child_process');
const net = require('node:net');
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const readline = require('node:readline');

const repo = path.resolve(__dirname, '..', '..');
const delayed = process.argv.includes('--delay');
const seconds = Number(process.argv[process.argv.indexOf('--seconds') + 1]) || 20;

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
  constructor(url, name) {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'discsoccer-sync-'));
    this.name = name;
    const env = { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy', DISCSOCCER_SECRET_STORE: 'file' };
    this.proc = spawn(path.join(repo, 'build/discsoccer'),
      ['--headless', '--control', '--fixed-dt', '0.02', '--server', url, '--data-dir', this.dir],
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
    await this.click('//ProfileSigninOkeyBtn'); await this.click('//CloseBtn'); await this.click('//CloseBtn');
  }
  async pos(p) { const a = await this.send({ cmd: 'get', path: p }); return a.position; }
  quit() { this.proc.stdin.end(); }
}

const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);

(async () => {
  const server = await startServer();
  const proxy = delayed ? await startProxy(server.port) : null;
  const url = `ws://127.0.0.1:${proxy ? proxy.address().port : server.port}`;
  const tag = process.pid % 100000;
  const a = new Client(url, 'synca' + tag), b = new Client(url, 'syncb' + tag);
  await Promise.all([a.signUpAndIn(), b.signUpAndIn()]);
  for (const c of [a, b]) { await c.click('//PlayBtn'); await c.click('//FindMatchBtn'); await c.click('//FindMatchFindBtn'); }
  for (const c of [a, b]) for (let i = 0; i < 60 && (await c.send({ cmd: 'scene' })).scene !== 'Online'; i++) await c.send({ cmd: 'wait', seconds: 0.25 });
  await Promise.all([a.send({ cmd: 'wait', seconds: 4 }), b.send({ cmd: 'wait', seconds: 4 })]);  // the start countdown
  const idA = (await a.send({ cmd: 'state' })).socketId;
  const ball = [], disc = [];
  const end = Date.now() + seconds * 1000;
  let t = 0;
  while (Date.now() < end) {
    // A runs in circles and bumps the ball about; B stands still.
    t += 0.25;
    await a.send({ cmd: 'joystick', x: Math.cos(t), y: Math.sin(t * 0.7) });
    const [ba, bb, da, db] = await Promise.all([a.pos('//top'), b.pos('//top'), a.pos('//' + idA), b.pos('//' + idA)]);
    if (ba && bb) ball.push(dist(ba, bb));
    if (da && db) disc.push(dist(da, db));
    await new Promise((r) => setTimeout(r, 100));
  }
  const stats = (v) => v.length ? `mean ${(v.reduce((s, x) => s + x, 0) / v.length).toFixed(3)} max ${Math.max(...v).toFixed(3)} (${v.length} samples)` : 'no samples';
  console.log(`network: ${delayed ? '100 ms ± 20 ms added each way' : 'loopback'}`);
  console.log(`ball, client A vs client B: ${stats(ball)} world units`);
  console.log(`A's disc, A vs B's copy: ${stats(disc)} world units`);
  a.quit(); b.quit(); server.proc.kill('SIGTERM'); if (proxy) proxy.close();
  setTimeout(() => process.exit(0), 500);
})().catch((e) => { console.error(e); process.exit(1); });
