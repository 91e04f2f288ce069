#!/usr/bin/env node
// How the built-in bot's levels fare against a plain scripted player: for each level a game server, a
// bot client started as scripts/run.sh starts it (--bot --bot-level LEVEL) and a client driven through
// its control interface by a player with no cleverness: it runs to the ball's far side from the goal it
// attacks, shoots when the ball is in reach, and waits while the other side's kick-off is pending
// (its own client holds it out anyway). Everything on the real clock, as players run it; the levels play
// at the same time, each on its own server.
//
//   node bench/bots/levels.js [--matches 3] [--seconds 90] [--levels easy,normal,hard] [--idle]
//
// With --idle the player stands still all match: how often each level scores on an open goal.
// Prints each match's score (player : bot) and, per level, the player's wins, draws and losses and the
// goals both ways.
'use strict';
const { spawn } = require('node:child_process');
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const readline = require('node:readline');

const repo = path.resolve(__dirname, '..', '..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
};
const matches = Number(arg('--matches', 3)) || 3;
const seconds = Number(arg('--seconds', 90)) || 90;
const levels = arg('--levels', 'easy,normal,hard').split(',');
const idle = process.argv.includes('--idle');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const clientEnv = { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy', DISCSOCCER_SECRET_STORE: 'file' };

function startServer() {
  return new Promise((resolve, reject) => {
    const env = { ...process.env, PORT: '0', DB_PATH: ':memory:', MATCH_START_WAIT: '0', MATCH_LENGTH: String(seconds) };
    const p = spawn('node', [path.join(repo, 'server/src/index.js')], { env, stdio: ['ignore', 'pipe', 'ignore'] });
    readline.createInterface({ input: p.stdout }).on('line', (line) => {
      const m = /listening on http:\/\/[^:]+:(\d+)/.exec(line);
      if (m) resolve({ proc: p, port: Number(m[1]) });
    });
    p.on('exit', () => reject(new Error('server ended')));
  });
}

function startBot(url, level) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'discsoccer-botlevel-'));
  return spawn(path.join(repo, 'build/discsoccer'),
    ['--bot', '--bot-name', `Bot${level}`, '--bot-level', level, '--server', url, '--data-dir', dir],
    { env: clientEnv, stdio: ['ignore', 'ignore', fs.openSync(path.join(dir, 'bot.log'), 'w')] });
}

class Client {
  constructor(url, name) {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'discsoccer-botlevel-'));
    this.name = name;
    this.proc = spawn(path.join(repo, 'build/discsoccer'), ['--headless', '--control', '--server', url, '--data-dir', this.dir],
      { env: clientEnv, stdio: ['pipe', 'pipe', fs.openSync(path.join(this.dir, 'client.log'), 'w')] });
    this.waiting = [];
    readline.createInterface({ input: this.proc.stdout }).on('line', (l) => this.waiting.shift()(JSON.parse(l)));
  }
  send(cmd) { return new Promise((resolve) => { this.waiting.push(resolve); this.proc.stdin.write(JSON.stringify(cmd) + '\n'); }); }
  wait(s) { return this.send({ cmd: 'wait', seconds: s }); }
  async click(p, settle = 0.8) {
    for (let i = 0; i < 20; i++) { if ((await this.send({ cmd: 'click', path: p })).ok) break; await this.wait(0.25); }
    await this.wait(settle);
  }
  async scene() { return (await this.send({ cmd: 'scene' })).scene; }
  async signUpAndIn() {
    for (let i = 0; i < 40 && (await this.scene()) !== 'Menu'; i++) await this.wait(0.25);
    for (const b of ['//SettingsBtn', '//ProfileBtn', '//ProfileSignupBtn']) await this.click(b);
    for (const [p, t] of [['//signupNameSurname', 'Deneme Oyuncu'], ['//signupUsername', this.name], ['//signupEmail', this.name + '@example.org'], ['//signupPassword', 'seviye-1']]) await this.send({ cmd: 'type', path: p, text: t });
    await this.click('//ProfileSignupOkeyBtn', 1); await this.click('//NotificationClose'); await this.click('//ProfileSigninBtn');
    await this.send({ cmd: 'type', path: '//signinUsernameEmail', text: this.name });
    await this.send({ cmd: 'type', path: '//signinPassword', text: 'seviye-1' });
    await this.click('//ProfileSigninOkeyBtn');
    for (let i = 0; i < 3 && (await this.send({ cmd: 'get', path: '//Settings' })).ok; i++) await this.click('//CloseBtn');
    const daily = await this.send({ cmd: 'get', path: '//Daily' });
    if (daily.ok && daily.visible) await this.click('//TakeBtn');
    while ((await this.send({ cmd: 'click', path: '//NotificationClose' })).ok) await this.wait(0.5);
  }
  async get(p) { return this.send({ cmd: 'get', path: p }); }
  quit() { this.proc.stdin.end(); }
}

const GOAL_X = 11.8;
const REACH = 0.85; // ball centre to disc centre within which a shot goes off
// One look and one steer of the plain player: behind the ball on its line to the goal, a shot in reach.
function decide(own, ball, goalX, keptOut) {
  if (keptOut || idle) return { steer: [0, 0], shoot: false };
  const toGoal = [goalX - ball[0], -ball[1]];
  const len = Math.hypot(...toGoal) || 1;
  const dir = [toGoal[0] / len, toGoal[1] / len];
  const spot = [ball[0] - dir[0] * 0.6, ball[1] - dir[1] * 0.6];
  const toBall = [ball[0] - own[0], ball[1] - own[1]];
  const d = Math.hypot(...toBall);
  const ahead = d > 0 ? (toBall[0] * dir[0] + toBall[1] * dir[1]) / d : 0;
  const shoot = d < REACH && ahead > 0.3;
  const target = shoot || d < 0.9 ? ball : spot;
  const to = [target[0] - own[0], target[1] - own[1]];
  const l = Math.hypot(...to);
  return { steer: l > 0.05 ? [to[0] / l, to[1] / l] : [0, 0], shoot };
}

async function playMatch(c) {
  await c.click('//PlayBtn'); await c.click('//FindMatchBtn'); await c.click('//FindMatchFindBtn');
  for (let i = 0; i < 240 && (await c.scene()) !== 'Online'; i++) await c.wait(0.25);
  const state = await c.send({ cmd: 'state' });
  const id = state.socketId;
  const red = (state.room?.red ?? []).some((m) => m.id === id);
  const goalX = red ? GOAL_X : -GOAL_X;
  let lastShot = 0;
  for (;;) {
    const [me, ball, left, right, score] = await Promise.all([c.get('//' + id), c.get('//top'), c.get('//leftStart'),
      c.get('//rightStart'), c.get('//WinLoseHomeBtn')]);
    if (score.ok && score.visible) break;
    if (!me.position || !ball.position) { await sleep(50); if ((await c.scene()) !== 'Online') return null; continue; }
    // The other side's marker is up: the player has to wait.
    const keptOut = (red && right.ok && right.visible) || (!red && left.ok && left.visible);
    const m = decide(me.position, ball.position, goalX, keptOut);
    await c.send({ cmd: 'joystick', x: m.steer[0], y: m.steer[1] });
    if (m.shoot && Date.now() - lastShot > 400) { lastShot = Date.now(); await c.send({ cmd: 'key', key: 'space' }); }
    await sleep(30);
  }
  await c.send({ cmd: 'joystick', x: 0, y: 0 });
  const redGoals = Number((await c.get('//redGoalText')).text);
  const blueGoals = Number((await c.get('//blueGoalText')).text);
  const mine = red ? redGoals : blueGoals, theirs = red ? blueGoals : redGoals;
  await c.wait(3.5); // the result screen fills
  for (let i = 0; i < 20 && (await c.scene()) === 'Online'; i++) {
    await c.send({ cmd: 'click', path: '//AdSkipBtn' });
    await c.send({ cmd: 'click', path: '//WinLoseHomeBtn' });
    await c.wait(1);
  }
  for (let i = 0; i < 40 && (await c.scene()) !== 'Menu'; i++) await c.wait(0.25);
  await c.wait(2);
  while ((await c.send({ cmd: 'click', path: '//NotificationClose' })).ok) await c.wait(0.5);
  return { mine, theirs };
}

async function playLevel(level) {
  const server = await startServer();
  const url = `ws://127.0.0.1:${server.port}`;
  const bot = startBot(url, level);
  const c = new Client(url, `oyuncu${level}${process.pid % 10000}`);
  await c.signUpAndIn();
  const results = [];
  for (let i = 0; i < matches; i++) {
    const r = await playMatch(c);
    if (!r) break;
    results.push(r);
    console.log(`${level}: match ${i + 1}: player ${r.mine} : ${r.theirs} bot`);
  }
  c.quit(); bot.kill('SIGTERM'); server.proc.kill('SIGTERM');
  return { level, results };
}

(async () => {
  console.log(`${matches} matches of ${seconds} s against each of ${levels.join(', ')}, on the real clock`);
  const all = await Promise.all(levels.map(playLevel));
  for (const { level, results } of all) {
    const w = results.filter((r) => r.mine > r.theirs).length, d = results.filter((r) => r.mine === r.theirs).length;
    const goals = results.reduce((s, r) => s + r.mine, 0), against = results.reduce((s, r) => s + r.theirs, 0);
    console.log(`${level}: the player won ${w}, drew ${d}, lost ${results.length - w - d}; goals ${goals} : ${against} ` +
      `(${results.map((r) => `${r.mine}:${r.theirs}`).join(', ')})`);
  }
  setTimeout(() => process.exit(0), 300);
})().catch((e) => { console.error(e); process.exit(1); });
