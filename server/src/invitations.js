'use strict';
// Match invitations and the special rooms they make. A signed-in user invites an online friend
// ("matchInvite"); the friend's acceptance ("matchInviteAccept") puts him into a special room (h 1)
// on the inviter's side and tells the inviter which room to join ("matchInviteAccepted"), whose
// "matchFind" with "room" brings him in as its owner. The owner's "matchFind" opens the room to
// the search for opponents. The session's user always acts; "myID", "myName", "name", "fName" and
// the player fields of an acceptance are never used (the guard drops a "myID" of someone else).
const { notify, TEXT: COMMON } = require('./common');
const { toWholeNumber } = require('./guard');
const { SQL: FRIEND_SQL } = require('./friends');
const { SIDE_SIZE } = require('./rooms');
const { quote } = require('./log');

const PARTY_SIDE = 'red'; // the side an inviter's friends gather on in a new special room

// Sentences the client shows unchanged.
const TEXT = {
  badInvitation: 'GEÇERSİZ DAVET',
  notFriends: 'BU KULLANICI ARKADAŞ LİSTENDE DEĞİL',
  alreadyInYourRoom: 'ARKADAŞIN ZATEN ODANDA',
  searchRunning: 'MAÇ ARANIRKEN ARKADAŞ DAVET EDİLEMEZ',
  roomFull: 'ODA DOLU',
  tooSoon: 'BU ARKADAŞINI AZ ÖNCE DAVET ETTİN. BİRAZ BEKLE',
  invitationNotFound: 'DAVET BULUNAMADI',
  hostDidNotCome: 'DAVET EDEN OYUNCU ODAYA GELMEDİ',
};

function create({ db, log, config, clock, sessions, rooms }) {
  const q = { areFriends: db.prepare(FRIEND_SQL.areFriends) };
  const sent = new Map(); // "inviter:invitee" -> { rname, at (ms) }: the newest invitation of a pair
  const waitingForHost = new Map(); // inviter's user id -> { room, timer }: made for him, not joined yet
  const lifetimeMs = config.inviteLifetime * 1000;
  const pairKey = (from, to) => `${from}:${to}`;

  // Invitations nobody accepted in time are forgotten, so the table stays as small as the friend lists.
  const pruneTimer = setInterval(() => {
    const now = clock();
    for (const [key, invitation] of sent) if (now - invitation.at >= lifetimeMs) sent.delete(key);
  }, Math.min(lifetimeMs, 60000));
  pruneTimer.unref();

  const me = (socket) => sessions.userOf(socket);
  const liveSocket = (userId) => {
    const socket = sessions.sessionOf(userId);
    return socket && socket.connected ? socket : undefined;
  };
  const { WAITING, OVER } = rooms.states;
  // The room a connection is in, a finished match's room counting as none.
  const liveRoom = (socket) => {
    const room = rooms.roomOf(socket);
    return room && room.state !== OVER ? room : undefined;
  };
  const sideFull = (room, side) => room[side].length >= SIDE_SIZE;

  // Why the inviter in `room` (or in none) cannot invite into the room he named, or null.
  function inviterRoomProblem(socket, room, rname) {
    if (rname !== (room ? room.name : '')) return COMMON.roomNotFound; // a room he is no longer in
    if (!room) return null;
    if (room.special !== 1) return TEXT.searchRunning;
    if (room.state !== WAITING) return COMMON.roomNotFound;
    if (sideFull(room, room.sideOf(socket.id))) return TEXT.roomFull;
    return null;
  }

  function matchInvite(socket, p) {
    const user = me(socket);
    const friendId = toWholeNumber(p.userID);
    if (friendId === user.id || !q.areFriends.get(user.id, friendId)) return notify(socket, TEXT.notFriends);
    if (user.tickets <= 0) return notify(socket, COMMON.notEnoughTickets);
    const friend = liveSocket(friendId);
    if (!friend) return notify(socket, 'userOffline');
    const myRoom = liveRoom(socket);
    const friendRoom = liveRoom(friend);
    if (friendRoom && friendRoom === myRoom) return notify(socket, TEXT.alreadyInYourRoom);
    if (friendRoom) return notify(socket, 'inGame');
    const problem = inviterRoomProblem(socket, myRoom, p.rname);
    if (problem) return notify(socket, problem);

    const key = pairKey(user.id, friendId);
    const now = clock();
    const last = sent.get(key);
    if (last && now - last.at < config.inviteRepeatSeconds * 1000) return notify(socket, TEXT.tooSoon);
    sent.set(key, { rname: p.rname, at: now });
    log.info(`user ${user.id} invited user ${friendId} to ${p.rname === '' ? 'a new room' : p.rname}`);
    friend.emit('matchInvite', { id: user.id, name: user.username, rname: p.rname });
  }

  // The waiting special room made for `hostId` that he has not joined yet, or undefined.
  function roomWaitingFor(hostId) {
    const pending = waitingForHost.get(hostId);
    if (pending && rooms.get(pending.room.name) === pending.room && pending.room.state === WAITING) {
      return pending.room;
    }
    if (pending) forgetHostWait(hostId);
    return undefined;
  }

  function forgetHostWait(hostId) {
    clearTimeout(waitingForHost.get(hostId)?.timer);
    waitingForHost.delete(hostId);
  }

  // A new special room for the inviter. If he has not come when the wait is over and nobody has opened
  // it to the search (its first member owns it until he comes), it is closed again.
  function openSpecialRoom(hostId) {
    const room = rooms.newSpecialRoom(hostId);
    const timer = setTimeout(() => {
      try {
        if (roomWaitingFor(hostId) !== room) return;
        forgetHostWait(hostId);
        if (room.searching) return;
        log.info(`${room.name} closed: user ${hostId} did not join it`);
        for (const m of room.members) {
          notify(m.socket, TEXT.hostDidNotCome);
          rooms.leave(m.socket);
        }
      } catch (err) {
        log.error(`closing ${room.name} failed:`, err);
      }
    }, config.inviteJoinWait * 1000);
    waitingForHost.set(hostId, { room, timer });
    return room;
  }

  // The room and side an acceptance leads to, or { problem } (a notification code).
  function acceptanceTarget(inviter, inviterId, rname) {
    const inviterRoom = liveRoom(inviter);
    if (inviterRoom && inviterRoom.state !== WAITING) return { problem: 'userInGameOrOffline' };
    if (rname !== '') {
      // the room he invited into must still exist and hold him
      const room = rooms.get(rname);
      if (!room || room !== inviterRoom) return { problem: COMMON.roomNotFound };
      return { room, side: room.sideOf(inviter.id) };
    }
    if (inviterRoom) return { problem: COMMON.roomNotFound }; // he has gone into a room of another kind
    const room = roomWaitingFor(inviterId);
    return room ? { room, side: PARTY_SIDE } : { side: PARTY_SIDE };
  }

  function matchInviteAccept(socket, p) {
    const user = me(socket);
    const inviterId = toWholeNumber(p.fID);
    const key = pairKey(inviterId, user.id);
    const invitation = sent.get(key);
    // an acceptance uses its invitation up, whatever the answer: the client's pop-up is gone too
    sent.delete(key);
    if (!invitation || clock() - invitation.at >= lifetimeMs) {
      log.warn(`"matchInviteAccept" of user ${user.id}: no invitation from user ${inviterId} waits`);
      return notify(socket, TEXT.invitationNotFound);
    }
    if (p.rname !== invitation.rname) {
      log.warn(`"matchInviteAccept" of user ${user.id} names room ${quote(p.rname)}; the invitation's is used`);
    }
    if (!q.areFriends.get(user.id, inviterId)) return notify(socket, TEXT.notFriends);
    const inviter = liveSocket(inviterId);
    if (!inviter) return notify(socket, 'offline');
    const current = rooms.roomOf(socket);
    if (current?.state === OVER) rooms.leave(socket);
    else if (current) return notify(socket, COMMON.alreadyInRoom);
    if (user.tickets <= 0) return notify(socket, COMMON.notEnoughTickets);

    const target = acceptanceTarget(inviter, inviterId, invitation.rname);
    if (target.problem) return notify(socket, target.problem);
    if (target.room && sideFull(target.room, target.side)) return notify(socket, TEXT.roomFull);
    const room = target.room ?? openSpecialRoom(inviterId);
    log.info(`user ${user.id} accepted the invitation of user ${inviterId} into ${room.name}`);
    rooms.join(socket, user, room, target.side);
    inviter.emit('matchInviteAccepted', { r: room.name });
  }

  // "matchFind" with "room": only the inviter a special room was made for may join it by name, on his
  // friends' side, and he owns it from then on.
  function joinInvited(socket, user, name) {
    const room = rooms.get(name);
    if (!room || room.special !== 1 || room.state !== WAITING || room.host !== user.id) {
      log.info(`user ${user.id} may not join room ${quote(name)} by name`);
      return notify(socket, COMMON.roomNotFound);
    }
    if (sideFull(room, PARTY_SIDE)) return notify(socket, TEXT.roomFull);
    if (roomWaitingFor(user.id) === room) forgetHostWait(user.id);
    rooms.join(socket, user, room, PARTY_SIDE, { owner: true });
  }

  // The owner's "matchFind" in his waiting special room: the room takes searchers from now on, and
  // players already searching alone in a public room come over (red or blue, whichever has fewer).
  // Returns false when this is not such a request (the caller refuses it).
  function search(socket, room) {
    if (room.special !== 1 || room.state !== WAITING || room.owner !== socket.id) return false;
    rooms.openToSearch(room);
    log.info(`${room.name} searches for opponents`);
    for (const other of rooms.all()) {
      if (room.full || room.state !== WAITING) break;
      if (other === room || other.special !== 0 || other.state !== WAITING || other.size !== 1) continue;
      const [member] = other.members;
      const user = sessions.userOf(member.socket);
      if (!user || user.tickets <= 0) continue;
      rooms.leave(member.socket);
      rooms.join(member.socket, user, room, rooms.balancedSide(room));
    }
    rooms.scheduleStart(room);
    return true;
  }

  const rules = { auth: true, myID: true, badNotice: TEXT.badInvitation };
  return {
    handlers: {
      matchInvite: [{ ...rules, fields: { userID: 'id', name: 'string?', myID: 'id?', myName: 'string?', rname: 'string' } },
        matchInvite],
      matchInviteAccept: [{ ...rules, fields: { fID: 'id', fName: 'string?', rname: 'string', discID: 'string?',
        lastMatches: 'string?', username: 'string?', myID: 'id?', tn: 'string?' } }, matchInviteAccept],
    },
    close() {
      clearInterval(pruneTimer);
      for (const hostId of [...waitingForHost.keys()]) forgetHostWait(hostId);
    },
    joinInvited, search,
  };
}

module.exports = { name: 'invitations', create, TEXT };
