'use strict';
// Test support: an in-process game server on a free port with an in-memory database, and a
// Socket.IO test client that queues every event it receives so tests can await them in order.
const assert = require('node:assert/strict');
const { io } = require('socket.io-client');
const { createGameServer } = require('../src/server');
const { createLogger } = require('../src/log');

// Log lines are kept (and printed only with TEST_LOG=1) so tests can look for them.
function captureLogger() {
  const lines = [];
  const logger = createLogger('debug', (line) => {
    lines.push(line);
    if (process.env.TEST_LOG) process.stderr.write(line + '\n');
  });
  logger.lines = lines;
  return logger;
}

// clock: the server's time in ms (a test moves it across days), Date.now by default.
async function startServer(settings = {}, { clock } = {}) {
  const logger = captureLogger();
  const server = createGameServer({
    settings: { port: 0, dbPath: ':memory:', matchStartWait: 0, ...settings },
    env: {},
    logger,
    clock,
  });
  const { port } = await server.start();
  server.url = `http://127.0.0.1:${port}`;
  server.logLines = logger.lines;
  return server;
}

class TestClient {
  // options: more socket.io-client options (a localAddress to connect from, extraHeaders ...)
  constructor(url, options = {}) {
    this.socket = io(url, { transports: ['websocket'], forceNew: true, reconnection: false, ...options });
    this.queue = []; // { event, payload } not yet taken by a test
    this.waiters = [];
    this.history = []; // every event name received, in arrival order
    this.disconnected = new Promise((resolve) => this.socket.once('disconnect', resolve)); // resolves with the reason
    this.socket.onAny((event, payload) => {
      this.history.push(event);
      this.queue.push({ event, payload });
      this.wake();
    });
  }

  get id() { return this.socket.id; }

  connected() {
    if (this.socket.connected) return Promise.resolve(this);
    return new Promise((resolve, reject) => {
      this.socket.once('connect', () => resolve(this));
      this.socket.once('connect_error', reject);
    });
  }

  emit(event, ...args) {
    this.socket.emit(event, ...args);
  }

  wake() {
    for (const waiter of [...this.waiters]) {
      const index = this.queue.findIndex((e) => waiter.events.includes(e.event));
      if (index === -1) continue;
      const [entry] = this.queue.splice(index, 1);
      this.waiters.splice(this.waiters.indexOf(waiter), 1);
      clearTimeout(waiter.timer);
      waiter.resolve(entry);
    }
  }

  // The next { event, payload } not taken yet whose event is one of `events` (waiting up to
  // `timeout` ms).
  first(events, timeout = 3000) {
    return new Promise((resolve, reject) => {
      const waiter = { events, resolve };
      waiter.timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        reject(new Error(`no ${events.map((e) => `"${e}"`).join(' or ')} within ${timeout} ms; ` +
          `queued: ${this.queue.map((e) => e.event).join(', ') || 'nothing'}`));
      }, timeout);
      this.waiters.push(waiter);
      this.wake();
    });
  }

  // The payload of the next "event" not taken yet (waiting for it up to `timeout` ms).
  async next(event, timeout = 3000) {
    return (await this.first([event], timeout)).payload;
  }

  // Sends a request and resolves with how it was answered: its own event's name, or the "msg" of
  // the notification that refused it.
  async request(event, payload) {
    this.emit(event, payload);
    const answer = await this.first([event, 'notification']);
    return answer.event === event ? event : answer.payload.msg;
  }

  // Fails if "event" arrives within `ms` (or is already queued).
  async none(event, ms = 200) {
    await new Promise((r) => setTimeout(r, ms));
    const found = this.queue.filter((e) => e.event === event);
    assert.equal(found.length, 0, `unexpected "${event}": ${JSON.stringify(found.map((e) => e.payload))}`);
  }

  // Drops every queued event of these names (or all).
  drain(...events) {
    this.queue = events.length ? this.queue.filter((e) => !events.includes(e.event)) : [];
  }

  close() {
    this.socket.disconnect();
  }
}

async function connect(server, options) {
  return new TestClient(server.url, options).connected();
}

let serial = 0;
// Signs up a fresh account and signs in; resolves with { client, user } (the sign-in record).
async function signedIn(server, name = `player${++serial}`, { client, password = 'secret' } = {}) {
  client = client ?? (await connect(server));
  client.emit('signup', { namesurname: `Name ${name}`, username: name, password, email: `${name}@example.com`, country: 'TR' });
  await client.next('signup');
  client.emit('signin', { type: 0, username: name, password });
  const { data } = await client.next('signin');
  await client.next('waitingFriends');
  await client.next('acceptedFriends');
  return { client, user: data };
}

// Makes `a` and `b` friends through the requests themselves.
async function befriend(a, b) {
  assert.equal(await a.client.request('friendRequest', { username: b.user.u, myUsername: a.user.u, myID: a.user.id }),
    'friendInvitationSent');
  await b.client.next('friendRequest');
  b.client.emit('friendAccepted', { friendID: String(a.user.id), myID: b.user.id });
  await b.client.next('friendAccepted');
  await a.client.next('friendAccepted');
}

const wait = (ms) => new Promise((r) => setTimeout(r, ms));

let matchSerial = 0;
// Signs in `count` players, puts them into one room and waits until its match has started; each player
// gets `room` (the room record) and `found` (the "roomFound" answer, with its side). The first is the owner.
async function startMatch(server, count) {
  const players = [];
  for (let i = 0; i < count; i++) players.push(await signedIn(server, `mp${++matchSerial}`));
  for (const p of players) {
    p.client.emit('matchFind', { myID: p.user.id });
    p.found = await p.client.next('roomFound');
  }
  for (const p of players) {
    for (;;) {
      const { room } = await p.client.next('roomUpdate');
      if (room.s === 'passive') { p.room = room; break; }
    }
    await p.client.next('updateCoinAndTicket');
  }
  return players;
}

// Every player reports ready; resolves once each has "allPlayerReady".
async function allReady(players) {
  for (const p of players) p.client.emit('playerReady', { r: p.room.n });
  for (const p of players) {
    await p.client.next('allPlayerReady');
    p.client.drain('playerReady', 'time');
  }
}

// The first member (red, which kicks the match off) takes the kick-off: after it the blue side may
// kick too. Every member gets the "disableLeftRight".
async function takeKickOff(players) {
  players[0].client.emit('disableLeftRight');
  for (const p of players) await p.client.next('disableLeftRight');
}

// The owner puts its ball in front of the goal that `side` scores in (the server takes a goal only
// where the ball can reach it), then reports the goal.
function scoreGoal(owner, side) {
  owner.client.emit('gameData', {
    player: { s: 'whatever', vx: '0', vy: '0', px: '0', py: '3' },
    ball: { s: 'ball', vx: '0', vy: '0', px: side === '0' ? '11.5' : '-11.5', py: '0' },
  });
  owner.client.emit('goal', { side });
}

// Closes the client's connection and resolves once the server has handled its disconnect (so the
// account it was signed in to is free again).
async function hangUp(server, client) {
  const id = client.id;
  client.close();
  while (server.io.sockets.sockets.has(id)) await wait(2);
}

module.exports = { startServer, connect, signedIn, befriend, TestClient, wait, hangUp, startMatch, allReady, takeKickOff, scoreGoal };
