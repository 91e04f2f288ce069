'use strict';
// Load test of the match relay: starts the server as its own process, fills MATCHES rooms of six
// players with socket.io-client connections, has every player send a state report 60 times a
// second for SECONDS, and reports the server's CPU time per report it took in. Loopback only;
// the run stops by itself.
//   npm run bench:relay      (MATCHES=10 SECONDS=10 RELAY_HZ=30 by default; SERVER_NODE_ARGS
//                            passes options such as --cpu-prof to the server process)
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { io } = require('socket.io-client');

const MATCHES = Number(process.env.MATCHES ?? 10);
const SECONDS = Number(process.env.SECONDS ?? 10);
const RELAY_HZ = process.env.RELAY_HZ ?? '30';
const REPORT_HZ = 60;
const PLAYERS = MATCHES * 6;

const clockTicks = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
function cpuSeconds(pid) {
  // utime and stime are fields 14 and 15 of /proc/PID/stat, after the command name in parentheses
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / clockTicks;
}

function startServer() {
  const child = spawn(process.execPath, [...(process.env.SERVER_NODE_ARGS ?? '').split(' ').filter(Boolean), path.join(__dirname, '..', 'src', 'index.js')], {
    env: { ...process.env, PORT: '0', DB_PATH: ':memory:', MATCH_START_WAIT: '600', RELAY_HZ, LOG_LEVEL: 'warn',
      SIGNIN_LIMIT_PER_CONNECTION: '100' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/[^\s]+)/);
      if (m) resolve({ child, url: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`server exited ${code}`)));
  });
}

const once = (socket, event) => new Promise((resolve) => socket.once(event, resolve));

async function player(url, i) {
  const socket = io(url, { transports: ['websocket'], forceNew: true, reconnection: false });
  await once(socket, 'connect');
  const name = `load${i}`;
  socket.emit('signup', { namesurname: 'Load Test', username: name, password: 'secret', email: `${name}@load.test`, country: 'TR' });
  await once(socket, 'signup');
  socket.emit('signin', { type: 0, username: name, password: 'secret' });
  const { data } = await once(socket, 'signin');
  return { socket, user: data, received: { messages: 0, records: 0 } };
}

async function main() {
  const { child, url } = await startServer();
  const players = await Promise.all(Array.from({ length: PLAYERS }, (_, i) => player(url, i)));
  const started = [];
  for (const p of players) {
    const passive = new Promise((resolve) => p.socket.on('roomUpdate', ({ room }) => room.s === 'passive' && resolve(room)));
    p.socket.emit('matchFind', { myID: p.user.id });
    await once(p.socket, 'roomFound');
    started.push(passive.then((room) => {
      p.socket.emit('playerReady', { r: room.n });
      return once(p.socket, 'allPlayerReady');
    }));
  }
  await Promise.all(started);
  for (const p of players) {
    p.socket.on('OnGameData', ({ data }) => { p.received.messages++; p.received.records += data.length; });
  }

  let sent = 0;
  const cpuBefore = cpuSeconds(child.pid);
  const wallBefore = process.hrtime.bigint();
  const timers = players.map((p, i) => {
    const report = { player: { s: p.socket.id, vx: '0.5', vy: '-1.25', px: '3.5', py: '-2', t: 170 },
      ball: { s: 'ball', vx: '2', vy: '0', px: String(i), py: '1' } };
    return setInterval(() => {
      report.player.px = (Math.random() * 20 - 10).toFixed(4);
      p.socket.emit('gameData', report);
      sent++;
    }, 1000 / REPORT_HZ);
  });
  await new Promise((r) => setTimeout(r, SECONDS * 1000));
  timers.forEach(clearInterval);
  const wall = Number(process.hrtime.bigint() - wallBefore) / 1e9;
  const cpu = cpuSeconds(child.pid) - cpuBefore;
  await new Promise((r) => setTimeout(r, 200));

  const messages = players.reduce((n, p) => n + p.received.messages, 0);
  const records = players.reduce((n, p) => n + p.received.records, 0);
  console.log(`${MATCHES} matches x 6 players, reports at ${REPORT_HZ} Hz each, relay at ${RELAY_HZ} Hz, ${wall.toFixed(1)} s`);
  console.log(`reports in: ${sent} (${(sent / wall).toFixed(0)}/s); OnGameData out: ${messages} (${(messages / wall).toFixed(0)}/s), ${records} records`);
  console.log(`server CPU: ${(cpu * 1000).toFixed(0)} ms = ${((100 * cpu) / wall).toFixed(1)} % of one core; ${((cpu * 1e6) / sent).toFixed(1)} µs per report in`);
  players.forEach((p) => p.socket.close());
  child.kill('SIGTERM');
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
