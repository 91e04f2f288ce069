'use strict';
// Rooms: public rooms of up to three players per side, balanced sides, the start of a match (full
// room, or a wait since the last join), leaving, disconnects and owner hand-over. Rooms change only
// here: other modules ask this one to make, join, leave, open to the search or start a room, and hear
// what happened through its events:
//   "statusChanged" (userId)                    his room's match began or ended, or he left a room
//   "started" (room)                            the room's match begins (state "passive")
//   "left" (room, member, side, ownerLeft)      a member left; the record has gone out to the others
const { EventEmitter } = require('node:events');

const SIDE_SIZE = 3;
const WAITING = 'waiting';
const PLAYING = 'passive'; // the state in which clients enter the match
const OVER = 'over';

class Room {
  constructor(name, special = 0, host = null) {
    this.name = name;
    this.ioRoom = `room:${name}`; // the socket.io room of its members
    this.owner = '';
    this.state = WAITING;
    this.special = special;
    this.host = host; // special rooms: the user id of the inviter whose friends it gathers (invitations.js)
    this.searching = false; // special rooms: opened by their owner to the search for opponents
    this.red = []; // members: { id (socket id), socket, userId, entry }
    this.blue = [];
    this.joinOrder = []; // socket ids, first joined first
    this.startTimer = null;
    this.startAt = null; // when the scheduled start fires (ms), while one is scheduled
  }

  get members() { return [...this.red, ...this.blue]; }
  get size() { return this.red.length + this.blue.length; }
  get full() { return this.red.length === SIDE_SIZE && this.blue.length === SIDE_SIZE; }

  member(socketId) { return this.red.find((m) => m.id === socketId) ?? this.blue.find((m) => m.id === socketId); }
  sideOf(socketId) {
    if (this.red.some((m) => m.id === socketId)) return 'red';
    if (this.blue.some((m) => m.id === socketId)) return 'blue';
    return null;
  }

  // The room record as the client reads it; key order matters to some clients. While a start is
  // scheduled it ends with "st", the seconds until then (tenths, rounded up), which older clients ignore.
  record(now = Date.now()) {
    const record = {
      n: this.name, o: this.owner, s: this.state, h: this.special,
      red: this.red.map((m) => ({ ...m.entry })), blue: this.blue.map((m) => ({ ...m.entry })),
    };
    if (this.startAt !== null) record.st = Math.max(0, Math.ceil((this.startAt - now) / 100) / 10);
    return record;
  }
}

function create({ io, log, config, db }) {
  const rooms = new Map(); // name -> Room, oldest first
  const events = new EventEmitter();
  let sequence = 0;
  const q = {
    teamName: db.prepare('SELECT name FROM teams WHERE id = ?'),
  };

  const roomOf = (socket) => (socket.data.roomName ? rooms.get(socket.data.roomName) : undefined);

  function playerEntry(socket, user) {
    const team = user.team_id === -1 ? undefined : q.teamName.get(user.team_id);
    // the server's own values, not what the request claimed
    return { id: socket.id, u: user.username, d: user.disc, lm: user.last_matches, tn: team ? team.name : '' };
  }

  // A new room; special rooms (h 1) are made by accepted match invitations, for their `host`.
  function newRoom(special = 0, host = null) {
    const room = new Room(`room${++sequence}`, special, host);
    rooms.set(room.name, room);
    return room;
  }

  // The oldest waiting room with a free place that takes searchers (public rooms, and special rooms
  // their owner has opened to the search), or a new public room.
  function openRoom() {
    for (const room of rooms.values()) {
      if (room.state === WAITING && (room.special === 0 || room.searching) && !room.full) return room;
    }
    return newRoom();
  }

  // The side a searcher takes: the one with fewer players, red on a tie.
  const balancedSide = (room) => (room.red.length <= room.blue.length ? 'red' : 'blue');

  // Puts the connection into `room` on `side`: "roomFound" to it, "roomUpdate" to the others, and the
  // start rule. `owner`: it owns the room from now on (the inviter of a special room).
  function join(socket, user, room, side, { owner = false } = {}) {
    room[side].push({ id: socket.id, socket, userId: user.id, entry: playerEntry(socket, user) });
    room.joinOrder.push(socket.id);
    if (!room.owner || owner) room.owner = socket.id;
    socket.join(room.ioRoom);
    socket.data.roomName = room.name;
    log.info(`user ${user.id} joined ${room.name} on ${side} (${room.red.length}v${room.blue.length})`);

    // The start is planned before the records go out, so that they carry its countdown; a full room
    // starts once every member has heard of the join.
    const startNow = planStart(room);
    socket.emit('roomFound', { room: room.record(), team: side });
    socket.to(room.ioRoom).emit('roomUpdate', { room: room.record() });
    if (startNow) start(room);
  }

  // A searcher's place: the oldest room that takes searchers, or a new one, on its balanced side.
  function find(socket, user) {
    const room = openRoom();
    join(socket, user, room, balancedSide(room));
  }

  // The owner of a waiting special room opens it to the search: it takes searchers from now on.
  function openToSearch(room) {
    room.searching = true;
  }

  function cancelStart(room) {
    clearTimeout(room.startTimer);
    room.startTimer = null;
    room.startAt = null;
  }

  // Full rooms start at once; otherwise the wait restarts with every join once both sides have
  // a player. Returns true when the room is to start now (the caller starts it).
  function planStart(room) {
    cancelStart(room);
    if (room.state !== WAITING) return false;
    if (room.full) return true;
    if (room.red.length === 0 || room.blue.length === 0) return false;
    const waitMs = config.matchStartWait * 1000;
    room.startAt = Date.now() + waitMs;
    room.startTimer = setTimeout(() => {
      try {
        start(room);
      } catch (err) {
        log.error(`start of ${room.name} failed:`, err);
      }
    }, waitMs);
    return false;
  }

  function scheduleStart(room) {
    if (planStart(room)) start(room);
  }

  function start(room) {
    cancelStart(room);
    if (room.state !== WAITING || room.red.length === 0 || room.blue.length === 0 || !rooms.has(room.name)) return;
    room.state = PLAYING;
    for (const m of room.members) events.emit('statusChanged', m.userId);
    // the match charges the tickets and begins (match.js)
    events.emit('started', room);
    log.info(`${room.name} starts, ${room.red.length}v${room.blue.length}`);
    io.to(room.ioRoom).emit('roomUpdate', { room: room.record() });
  }

  // Takes the connection out of its room; returns false when it was in none.
  function leave(socket) {
    const room = roomOf(socket);
    socket.data.roomName = null;
    if (!room) return false;
    const side = room.sideOf(socket.id);
    const member = room.member(socket.id);
    if (side) room[side] = room[side].filter((m) => m.id !== socket.id);
    room.joinOrder = room.joinOrder.filter((id) => id !== socket.id);
    socket.leave(room.ioRoom);
    const ownerLeft = room.owner === socket.id;
    if (ownerLeft) room.owner = room.joinOrder[0] ?? '';
    log.info(`user ${member?.userId} left ${room.name}`);
    if (member) events.emit('statusChanged', member.userId);
    // a side that emptied stops the countdown (before the record goes out, which then has none);
    // otherwise the wait since the last join goes on
    if (room.state === WAITING && (room.red.length === 0 || room.blue.length === 0)) cancelStart(room);

    const payload = { username: socket.id, room: [room.record()] };
    io.to(room.ioRoom).emit('roomLeave', payload);
    if (socket.connected) socket.emit('roomLeave', payload);

    if (room.size === 0) {
      cancelStart(room);
      rooms.delete(room.name);
    }
    if (member) events.emit('left', room, member, side, ownerLeft);
    return true;
  }

  // The room's match has ended: state "over", in which nobody is held back from the next search.
  function matchOver(room) {
    room.state = OVER;
    for (const m of room.members) events.emit('statusChanged', m.userId);
  }

  function roomLeave(socket) {
    if (!leave(socket)) socket.emit('roomLeave', { username: socket.id, room: [] });
  }

  return {
    handlers: {
      roomLeave: [{ payload: 'none' }, roomLeave],
    },
    onDisconnect(socket) {
      leave(socket);
    },
    close() {
      for (const room of rooms.values()) clearTimeout(room.startTimer);
    },
    // the room of that name, or undefined
    get: (name) => rooms.get(name),
    // every room, oldest first
    all: () => [...rooms.values()],
    roomOf, find, join, leave, balancedSide, scheduleStart, openToSearch, matchOver,
    // A new special room (h 1) that gathers the friends of the user `hostId`.
    newSpecialRoom: (hostId) => newRoom(1, hostId),
    on: (event, listener) => events.on(event, listener),
    states: { WAITING, PLAYING, OVER },
  };
}

module.exports = { name: 'rooms', create, Room, SIDE_SIZE };
