'use strict';
// A hostile or broken game server, written with the official Socket.IO server: it signs the real client in
// as a game server would, answers a match search and a match start, and sends crafted events on command.
//
//   node hostile-server.js
//
// It prints "listening on PORT" once it accepts connections, then reads one command per line on standard
// input and answers each with one JSON line ({"ok": true, ...} or {"ok": false, "error": ...}):
//   case NAME   sends the hostile case NAME (below) to the connected client: {"ok", "sent"}
//   match       starts the match of the room found: a room update to "passive"; "allPlayerReady" follows
//               the client's "playerReady"
//   stats       {"ok", "connections", "connected", "signins", "requests", "refused"}: connections accepted
//               so far, whether one is open now, sign-ins answered, requests received, connects refused
// After the case "refuse" every connect is refused too for REFUSE_MS, so that the client is out of
// touch for longer than a quick reconnect.
// Every sign-in is answered with the same user record and followed by a friend list whose name holds a
// lone surrogate, as a server that pushes the friend list after every sign-in would. Standard input
// closing ends it.
const http = require('node:http');
const path = require('node:path');
const readline = require('node:readline');
const { Server } = require(path.join(__dirname, '..', '..', 'server', 'node_modules', 'socket.io'));

const USER = {
  id: 12, u: 'kotu', pw: 'token-12', ns: 'Kötü Sunucu', e: 'kotu@example.org', c: 'TR', dai: false,
  co: 1500, ti: 3, d: '1', bd: '0,1,', lm: 'w,l,', le: 25, w: 1, l: 1, g: 2, wr: 50, t: -1, tl: -1, tw: '',
  day: 1,
};
const LONE = 'Ali\ud800Veli'; // JSON.stringify writes it as "Ali\ud800Veli"

const http_ = http.createServer();
const io = new Server(http_, { pingInterval: 25000, pingTimeout: 20000 });
const stats = { connections: 0, signins: 0, requests: 0, refused: 0 };
const REFUSE_MS = 3000;
let client = null;
let room = null;
let refuseUntil = 0;

io.use((socket, next) => {
  if (Date.now() >= refuseUntil) return next();
  stats.refused += 1;
  return next(new Error('sunucu bakımda'));
});

function member(socket) {
  return { id: socket.id, u: USER.u, d: USER.d, lm: USER.lm, tn: '' };
}
function roomRecord(state) {
  return { n: 'room1', o: client.id, s: state, h: 0, red: [member(client)], blue: [] };
}

io.on('connection', (socket) => {
  stats.connections += 1;
  client = socket;
  socket.onAny(() => { stats.requests += 1; });
  socket.on('signin', () => {
    stats.signins += 1;
    socket.emit('signin', { data: { ...USER } });
    socket.emit('acceptedFriends', { data: [{ id: 4, n: LONE, t: '-1', ti: -1, l: 25, tl: -1, s: 1 }] });
  });
  socket.on('matchFind', () => {
    room = roomRecord('waiting');
    socket.emit('roomFound', { room, team: 'red' });
  });
  socket.on('playerReady', () => setTimeout(() => socket.emit('allPlayerReady'), 200));
  socket.on('disconnect', () => { if (client === socket) client = null; });
});

// A value nested `depth` levels deep, as text: built by hand, since JSON.stringify itself recurses.
const nested = (depth) => '['.repeat(depth) + ']'.repeat(depth);
// Sends one event whose payload is given as JSON text, as the server would frame it.
function sendRaw(event, payloadText) {
  // Engine.IO puts the message type (4) in front: the frame reads 42["event",...].
  client.conn.write(`2${JSON.stringify([event]).slice(0, -1)},${payloadText}]`);
}

// The cases: what a broken or hostile server may send. Each returns the number of events sent.
const cases = {
  // a value 60 000 levels deep followed by another key (the object grows and copies it), and one as
  // the last key of the events whose handlers copy their payload
  deep() {
    const deep = nested(60000);
    for (const event of ['notification', 'onlineCount', 'friendRequest', 'daily', 'teamList']) {
      sendRaw(event, `{"a":${deep},"msg":"x","c":1,"id":3,"name":"n"}`);
    }
    for (const event of ['signin', 'roomFound', 'roomUpdate', 'roomLeave', 'teamShow']) {
      sendRaw(event, `{"x":1,"data":${nested(50000)}}`);
    }
    return 10;
  },
  // a 10 MB notification, a 1 MB friend request name and a 100 KB one
  long() {
    client.emit('notification', { msg: 'Ş'.repeat(5 * 1024 * 1024) });
    client.emit('friendRequest', { id: 77, name: 'N'.repeat(1024 * 1024) });
    client.emit('friendRequest', { id: 78, name: 'M'.repeat(100 * 1024) });
    return 3;
  },
  // 20 000 notifications, each a pop-up with a shake of its own
  flood() {
    for (let i = 0; i < 20000; i++) client.emit('notification', { msg: `BİLDİRİM ${i}` });
    return 20000;
  },
  // lone surrogates in a notification and in a friend list
  surrogate() {
    client.emit('notification', { msg: `YALNIZ \udc00 YARIM \ud800` });
    client.emit('acceptedFriends', { data: [{ id: 4, n: LONE, t: '-1', ti: -1, l: 25, tl: -1, s: 1 }] });
    return 2;
  },
  // warnings the client would write once per record or event
  logs() {
    const entries = [];
    for (let i = 0; i < 100000; i++) entries.push(i % 2 ? 7 : { id: `x${i}`, u: `u${i}`, d: '1', lm: '', tn: '' });
    client.emit('roomUpdate', { room: { ...(room ?? roomRecord('waiting')), red: [member(client), ...entries] } });
    for (let i = 0; i < 3000; i++) client.emit('OnGameData', { data: [{ vx: '0', vy: '0', px: '0', py: '0' }] });
    for (let i = 0; i < 9800; i++) client.emit('friendRequest', { id: 1000 + i, name: `istek${i}` });
    for (let i = 0; i < 20000; i++) client.emit('friendUpdate', { id: 50000 + i, status: 1 });
    return 1 + 3000 + 9800 + 20000;
  },
  // numbers no label can hold, and the same purchase answered a thousand times
  numbers() {
    for (let i = 0; i < 1000; i++) client.emit('discBuy', { disc: '2', coin: 900 });
    client.emit('updateCoinAndTicket', { co: 3.4e38, ti: -3.4e38 });
    client.emit('time', { time: 3e38 });
    return 1002;
  },
  // a Socket.IO CONNECT_ERROR in the middle of the session
  refuse() {
    refuseUntil = Date.now() + REFUSE_MS;
    client.conn.write('4{"message":"oturum reddedildi"}');
    return 1;
  },
};

const commands = {
  case(name) {
    if (!cases[name]) throw new Error(`unknown case ${name}`);
    if (!client) throw new Error('no client is connected');
    return { sent: cases[name]() };
  },
  match() {
    if (!client || !room) throw new Error('no room was found');
    room = roomRecord('passive');
    client.emit('roomUpdate', { room });
    return {};
  },
  stats() {
    return { ...stats, connected: client !== null && client.connected };
  },
};

http_.listen(0, '127.0.0.1', () => {
  process.stdout.write(`listening on ${http_.address().port}\n`);
});
const input = readline.createInterface({ input: process.stdin });
input.on('line', (line) => {
  const [name, arg] = line.trim().split(/\s+/);
  if (!name) return;
  try {
    if (!commands[name]) throw new Error(`unknown command ${name}`);
    process.stdout.write(`${JSON.stringify({ ok: true, ...commands[name](arg) })}\n`);
  } catch (err) {
    process.stdout.write(`${JSON.stringify({ ok: false, error: err.message })}\n`);
  }
});
input.on('close', () => {
  io.close();
  process.exit(0);
});
