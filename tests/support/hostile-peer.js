'use strict';
// A hostile member of a real match, written with the official Socket.IO client: it signs up, signs in,
// joins a match, and sends what no honest client sends.
//
//   node hostile-peer.js SERVER_URL USERNAME
//
// It reads one command per line on standard input and answers each with one JSON line:
//   join      sign up, sign in and find a match: {"ok", "id", "room", "team"} once the room is found.
//             When the match starts it kicks before "allPlayerReady", then reports ready.
//   started   waits for "allPlayerReady" (up to 60 s)
//   attack    once play is on (the 3 s countdown), sends the table of hostile messages below: {"ok", "sent"}
//   report    what came back of it: {"ok", "echoedKicks", "ownBallRelayed", "ownRecordsOutOfBounds",
//             "ownRecords", "timeUp"}
//   ended     waits for "timeUp" (up to 120 s): {"ok", "timeUp"}
//   league    the table of league 25: {"ok", "rows"}
//   steal     during the other side's kick-off: reports its disc on the ball, kicks it and asks to end
//             the kick-off, three times; after 0.5 s {"ok", "echoedKicks", "echoedMarkers"}, what came back
// Between its hostile messages it reports its disc standing on its kick-off place, as a member that
// does nothing. Standard input closing ends it.
const path = require('node:path');
const readline = require('node:readline');
const { io } = require(path.join(__dirname, '..', '..', 'server', 'node_modules', 'socket.io-client'));

const [url, username] = process.argv.slice(2);
if (!url || !username) {
  process.stderr.write('usage: node hostile-peer.js SERVER_URL USERNAME\n');
  process.exit(2);
}
const socket = io(url.replace(/^ws/, 'http'), { transports: ['websocket'], reconnection: false });
const START = { red: [[-2.2, -0.718], [-4.42, 2.0], [-4.42, -3.436]], blue: [[2.2, -0.718], [4.42, 2.0], [4.42, -3.436]] };
const COUNTDOWN_MS = 3000;

const seen = { kicks: [], records: [], balls: [], markers: [], timeUp: null, allReadyAt: null };
let room = null;
let team = null;
let place = [0, 0];
let reporting = null;
let earlyKick = null; // the kick sent before "allPlayerReady", as text

const wait = (ms) => new Promise((r) => setTimeout(r, ms));
function next(event, timeout) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no "${event}" within ${timeout} ms`)), timeout);
    socket.once(event, (payload) => {
      clearTimeout(timer);
      resolve(payload);
    });
  });
}
async function until(predicate, timeout) {
  for (const end = Date.now() + timeout; Date.now() < end; await wait(20)) if (predicate()) return true;
  return false;
}

const standing = () => ({
  player: { s: socket.id, vx: '0', vy: '0', px: String(place[0]), py: String(place[1]) },
  ball: { s: 'ball', vx: '0', vy: '0', px: '0', py: '0' },
});
const report = (player = {}, ball = {}) => ({
  player: { ...standing().player, ...player },
  ball: { ...standing().ball, ...ball },
});
const kick = (values) => ({ vx: '0', vy: '0', px: '0', py: '0', sx: '0.5', sy: '0', ...values });

// The table: what a member may try in order to kill a match or decide it. (Red scores in the right
// goal, at x 11.8; the ball goes in from x 11.4.)
function hostileTable() {
  const intoGoal = kick({ vx: '20', px: '11.7', py: '0' });
  const table = [
    ['gameData', report({ vx: '3e38', vy: '-3e38' })],
    ['gameData', report({ px: '3e38', py: '-500' })],
    ['gameData', report({ vx: 'NaN' })],
    ['gameData', report({ py: '1e39' })],
    ['gameData', report({ vx: '1e-50' })],
    ['gameData', report({}, { px: '11.7', vx: '20' })], // a ball record in the goal, not from the owner
    ['throwBall', kick({ sx: '3e38' })],
    ['throwBall', kick({ vx: 'NaN' })],
    ['throwBall', kick({ vy: '1e39' })],
    ['throwBallPass', kick({ vy: '1e-50', px: '11.7' })],
    ['throwBall', intoGoal], // from across the pitch
    ['gameData', report({ px: '11.2', py: '0' })], // the disc said to be in front of the goal ...
    ['throwBall', intoGoal], // ... and the kick from there at once
    ['goal', { side: '0' }],
    ['goalFinish'],
    ['timeUp', { status: '3', redGoal: '9', blueGoal: '0' }],
    ['timeUp', { status: '0', redGoal: '0', blueGoal: '0' }],
  ];
  for (let i = 0; i < 30; i++) table.push(['playerReady', { r: room }], ['throwBall', intoGoal], ['goal', { side: '0' }]);
  return table;
}

function track() {
  socket.on('throwBall', (p) => seen.kicks.push(JSON.stringify(p)));
  socket.on('throwBallPass', (p) => seen.kicks.push(JSON.stringify(p)));
  socket.on('OnGameData', ({ data }) => {
    for (const r of data) (r.s === 'ball' ? seen.balls : seen.records).push(r);
  });
  socket.on('allPlayerReady', () => { seen.allReadyAt ??= Date.now(); });
  socket.on('disableLeftRight', () => seen.markers.push(Date.now()));
  socket.on('timeUp', (p) => { seen.timeUp = p; clearInterval(reporting); });
}

const commands = {
  async join() {
    await new Promise((resolve, reject) => {
      if (socket.connected) return resolve();
      socket.once('connect', resolve);
      socket.once('connect_error', reject);
    });
    track();
    socket.emit('signup', { namesurname: 'Kötü Niyetli', username, password: 'kötü-şifre', email: `${username}@example.org`, country: 'TR' });
    await next('signup', 10000);
    socket.emit('signin', { type: 0, username, password: 'kötü-şifre' });
    await next('signin', 10000);
    socket.on('roomUpdate', ({ room: r }) => {
      if (r.s !== 'passive' || reporting) return;
      const index = r[team].findIndex((m) => m.id === socket.id);
      place = START[team][index] ?? [0, 0];
      const early = kick({ px: String(place[0] + 0.5), py: String(place[1]) });
      earlyKick = JSON.stringify(early);
      socket.emit('throwBall', early); // before "allPlayerReady"
      socket.emit('playerReady', { r: room });
      reporting = setInterval(() => { if (seen.allReadyAt) socket.emit('gameData', standing()); }, 50);
    });
    socket.emit('matchFind', {});
    const found = await next('roomFound', 10000);
    room = found.room.n;
    team = found.team;
    return { id: socket.id, room, team };
  },
  async started() {
    if (!(await until(() => seen.allReadyAt !== null, 60000))) throw new Error('no "allPlayerReady"');
    return {};
  },
  async attack() {
    await until(() => Date.now() >= seen.allReadyAt + COUNTDOWN_MS + 500, 10000);
    const table = hostileTable();
    for (const [event, payload] of table) {
      if (payload === undefined) socket.emit(event);
      else socket.emit(event, payload);
      await wait(event === 'gameData' ? 60 : 20); // a report is relayed at the next tick
    }
    return { sent: table.length };
  },
  async report() {
    const own = new Set(hostileTable().filter(([e]) => e.startsWith('throwBall')).map(([, p]) => JSON.stringify(p)));
    own.add(earlyKick);
    const out = (r) => Math.abs(Number(r.vx)) > 8 || Math.abs(Number(r.vy)) > 8 || Math.abs(Number(r.px)) > 11.3 ||
      Math.abs(Number(r.py)) > 7.2;
    const mine = seen.records.filter((r) => r.s === socket.id);
    return {
      echoedKicks: seen.kicks.filter((k) => own.has(k)).length,
      ownBallRelayed: seen.balls.filter((b) => b.px === '11.7').length,
      ownRecordsOutOfBounds: mine.filter(out).length,
      ownRecords: mine.length,
      timeUp: seen.timeUp,
    };
  },
  async steal() {
    const from = Date.now(), kicksBefore = seen.kicks.length;
    const onBall = [place[0] < 0 ? -0.5 : 0.5, 0];
    const steal = kick({ px: '0', py: '0', sx: String(-onBall[0]), sy: '0' });
    for (let i = 0; i < 3; i++) {
      socket.emit('gameData', report({ px: String(onBall[0]), py: '0' }));
      await wait(60);
      socket.emit('throwBall', steal);
      socket.emit('disableLeftRight');
      await wait(100);
    }
    await wait(500);
    const stolen = JSON.stringify(steal);
    return { echoedKicks: seen.kicks.slice(kicksBefore).filter((k) => k === stolen).length,
      echoedMarkers: seen.markers.filter((t) => t >= from).length };
  },
  async ended() {
    if (!(await until(() => seen.timeUp !== null, 120000))) throw new Error('no "timeUp"');
    return { timeUp: seen.timeUp };
  },
  async league() {
    socket.emit('userLeagues', { leagueID: '25' });
    const { data } = await next('userLeagues', 10000);
    return { rows: data };
  },
};

const input = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
input.on('line', (line) => {
  const name = line.trim();
  if (!name) return;
  queue = queue.then(async () => {
    try {
      if (!commands[name]) throw new Error(`unknown command ${name}`);
      process.stdout.write(`${JSON.stringify({ ok: true, ...(await commands[name]()) })}\n`);
    } catch (err) {
      process.stdout.write(`${JSON.stringify({ ok: false, error: err.message })}\n`);
    }
  });
});
input.on('close', () => {
  socket.close();
  process.exit(0);
});
