'use strict';
// Friendships: requests by user name, answered by their recipient only, removal by either side,
// the two lists pushed at sign-in, the live events to the other side's connection, the friend
// status (0 offline, 1 online, 2 in a match) told to every friend when it changes, and the public
// profile of "userInfo". The session's user always acts: "myID" and "myUsername" are never used.
const { notify, TEXT } = require('./common');
const { toWholeNumber } = require('./guard');
const { winRate } = require('./leagues');
const { nameKey } = require('./names');
const { requestLimits } = require('./requestlimits');

const FRIEND_LIMIT = 30; // friends per user: the friends screen has 30 rows
const WAITING_LIMIT = 100; // unanswered requests a user can hold
const STATUS = { OFFLINE: 0, ONLINE: 1, IN_MATCH: 2 };
const PENDING = 'pending';
const DECLINED = 'declined';

// Every statement reads through an index (friendships by its primary key, requests by theirs or
// by friend_requests_waiting, users and teams by their ids or users.username_key); README.md
// lists their plans and a test checks that none scans a table.
const SQL = {
  userByName: 'SELECT id, username FROM users WHERE username_key = ?',
  userExists: 'SELECT 1 FROM users WHERE id = ?',
  friendIds: 'SELECT friend_id FROM friendships WHERE user_id = ?',
  friendCount: 'SELECT COUNT(*) AS n FROM friendships WHERE user_id = ?',
  areFriends: 'SELECT 1 FROM friendships WHERE user_id = ? AND friend_id = ?',
  addFriend: 'INSERT OR IGNORE INTO friendships (user_id, friend_id, created_at) VALUES (?, ?, ?)',
  removeFriend: 'DELETE FROM friendships WHERE user_id = ? AND friend_id = ?',
  friendEntries: `SELECT u.id, u.username, u.league, t.name AS team_name, t.icon AS team_icon, t.league AS team_league
      FROM friendships f JOIN users u ON u.id = f.friend_id LEFT JOIN teams t ON t.id = u.team_id
      WHERE f.user_id = ? ORDER BY f.created_at, f.friend_id`,
  friendEntry: `SELECT u.id, u.username, u.league, t.name AS team_name, t.icon AS team_icon, t.league AS team_league
      FROM users u LEFT JOIN teams t ON t.id = u.team_id WHERE u.id = ?`,
  request: 'SELECT status FROM friend_requests WHERE from_id = ? AND to_id = ?',
  putRequest: `INSERT INTO friend_requests (from_id, to_id, status, created_at) VALUES (?, ?, '${PENDING}', ?)
      ON CONFLICT (from_id, to_id) DO UPDATE SET status = '${PENDING}', created_at = excluded.created_at`,
  declineRequest: `UPDATE friend_requests SET status = '${DECLINED}', answered_at = ? WHERE from_id = ? AND to_id = ?`,
  deleteRequest: 'DELETE FROM friend_requests WHERE from_id = ? AND to_id = ?',
  waiting: `SELECT r.from_id AS id, u.username AS name FROM friend_requests r JOIN users u ON u.id = r.from_id
      WHERE r.to_id = ? AND r.status = '${PENDING}' ORDER BY r.created_at, r.from_id LIMIT ${WAITING_LIMIT}`,
  waitingCount: `SELECT COUNT(*) AS n FROM friend_requests WHERE to_id = ? AND status = '${PENDING}'`,
  profile: `SELECT u.id, u.username, u.name_surname, u.country, u.league, u.last_matches, u.wins, u.losses,
      u.games, u.draws, u.league_points, t.icon AS team_icon, t.name AS team_name, t.last_matches AS team_last_matches,
      t.wins AS team_wins, t.losses AS team_losses
      FROM users u LEFT JOIN teams t ON t.id = u.team_id WHERE u.id = ?`,
};

// The server friend entry the client builds its friend record from, in its documented key order.
function friendEntry(row, status) {
  const team = row.team_name != null;
  return {
    id: row.id, n: row.username, t: team ? row.team_name : '-1', ti: team ? row.team_icon : -1,
    l: row.league, tl: team ? row.team_league : -1, s: status,
  };
}

// The profile record of "userInfo": public fields only; the team's keys only when there is a team.
// Games, draws and league points come last, added after the keys every client knows, so that a
// client asking about itself can refresh its own record's match figures after a match.
function profileRecord(row) {
  const record = {
    id: row.id, u: row.username, ns: row.name_surname, c: row.country, l: row.league, lm: row.last_matches,
    wi: row.wins, lo: row.losses, wr: winRate(row.wins, row.games), ti: row.team_icon ?? -1,
  };
  if (row.team_icon != null) {
    Object.assign(record, {
      tn: row.team_name, tlm: row.team_last_matches, tw: row.team_wins, tlo: row.team_losses,
      twr: winRate(row.team_wins, row.team_wins + row.team_losses),
    });
  }
  return Object.assign(record, { g: row.games, dr: row.draws, lp: row.league_points });
}

// sessions: the signed-in connections (sessions.js); rooms: whether a user plays a match, and its word
// when that changes ("statusChanged").
function create({ db, log, config, clock, sessions, rooms }) {
  const q = Object.fromEntries(Object.entries(SQL).map(([name, sql]) => [name, db.prepare(sql)]));
  const me = (socket) => sessions.userOf(socket);
  const liveSocket = (userId) => sessions.sessionOf(userId);
  const friendCount = (userId) => q.friendCount.get(userId).n;
  const limits = requestLimits({ db, config, clock });
  let closed = false;

  function statusOf(userId) {
    const socket = liveSocket(userId);
    if (!socket || !socket.connected) return STATUS.OFFLINE;
    const room = rooms.roomOf(socket);
    return room && room.state === rooms.states.PLAYING ? STATUS.IN_MATCH : STATUS.ONLINE;
  }

  const entryOf = (userId) => friendEntry(q.friendEntry.get(userId), statusOf(userId));

  // Status changes are gathered and told once the current event is handled, so a session taken
  // over by the same device (offline, then online at once) tells its friends nothing.
  const told = new Map(); // user id -> the status its friends last heard; online users only
  const changed = new Set();
  let scheduled = null;
  function statusChanged(userId) {
    if (userId == null) return;
    changed.add(userId);
    scheduled ??= setImmediate(tellStatuses);
  }
  rooms.on('statusChanged', statusChanged);
  function tellStatuses() {
    scheduled = null;
    const users = [...changed];
    changed.clear();
    if (closed) return;
    for (const userId of users) {
      const status = statusOf(userId);
      const before = told.get(userId) ?? STATUS.OFFLINE;
      if (status === STATUS.OFFLINE) told.delete(userId);
      else told.set(userId, status);
      if (status === before) continue;
      for (const { friend_id: friendId } of q.friendIds.all(userId)) {
        liveSocket(friendId)?.emit('friendUpdate', { id: userId, status });
      }
    }
  }

  // After the sign-in answer: both lists, and the friends hear that the user is online.
  function signedIn(socket, userId) {
    socket.emit('waitingFriends', { data: q.waiting.all(userId) });
    socket.emit('acceptedFriends', { data: q.friendEntries.all(userId).map((row) => friendEntry(row, statusOf(row.id))) });
    statusChanged(userId);
  }

  // The code for an answer to a request that is no longer waiting.
  function answeredCode(fromId, toId) {
    if (q.areFriends.get(toId, fromId)) return 'alreadyAccepted';
    if (q.request.get(fromId, toId)?.status === DECLINED) return 'alreadyDeclined';
    return TEXT.friendRequestNotFound;
  }

  // The first reason why `a` and `b` cannot become friends, or null.
  function limitProblem(a, b) {
    if (friendCount(a) >= FRIEND_LIMIT) return TEXT.friendLimit;
    if (friendCount(b) >= FRIEND_LIMIT) return TEXT.theirFriendLimit;
    return null;
  }

  function friendRequest(socket, p) {
    const user = me(socket);
    const target = q.userByName.get(nameKey(p.username));
    if (!target) return notify(socket, 'usernameNotFound');
    if (target.id === user.id) return notify(socket, 'userNotFound');
    if (q.areFriends.get(user.id, target.id)) return notify(socket, 'alreadyFriends');
    if (q.request.get(user.id, target.id)?.status === PENDING) return notify(socket, 'alreadySentRequest');
    if (q.request.get(target.id, user.id)?.status === PENDING) return notify(socket, TEXT.friendRequestWaitingForYou);
    const problem = limitProblem(user.id, target.id);
    if (problem) return notify(socket, problem);
    if (limits.friendDeclinedRecently(user.id, target.id)) return notify(socket, TEXT.declinedWait);
    if (q.waitingCount.get(target.id).n >= WAITING_LIMIT) return notify(socket, TEXT.theirRequestsFull);
    if (limits.overDailyCap('friend', user.id)) return notify(socket, TEXT.requestCap);
    db.transaction(() => {
      q.putRequest.run(user.id, target.id, Date.now());
      limits.countSent('friend', user.id);
    })();
    log.info(`user ${user.id} asked user ${target.id} to be friends`);
    notify(socket, 'friendInvitationSent');
    liveSocket(target.id)?.emit('friendRequest', { id: user.id, name: user.username });
  }

  function friendAccepted(socket, p) {
    const user = me(socket);
    const fromId = toWholeNumber(p.friendID);
    if (q.request.get(fromId, user.id)?.status !== PENDING) return notify(socket, answeredCode(fromId, user.id));
    const problem = limitProblem(user.id, fromId);
    if (problem) return notify(socket, problem);
    const now = Date.now();
    db.transaction(() => {
      q.addFriend.run(user.id, fromId, now);
      q.addFriend.run(fromId, user.id, now);
      q.deleteRequest.run(fromId, user.id);
      q.deleteRequest.run(user.id, fromId);
    })();
    log.info(`users ${fromId} and ${user.id} are friends`);
    socket.emit('friendAccepted', { data: entryOf(fromId) });
    liveSocket(fromId)?.emit('friendAccepted', { data: entryOf(user.id) });
  }

  function friendDeclined(socket, p) {
    const user = me(socket);
    const fromId = toWholeNumber(p.friendID);
    if (q.request.get(fromId, user.id)?.status !== PENDING) return notify(socket, answeredCode(fromId, user.id));
    q.declineRequest.run(limits.now(), fromId, user.id);
    socket.emit('friendDeclined', { id: fromId });
  }

  function friendRemove(socket, p) {
    const user = me(socket);
    const friendId = toWholeNumber(p.id);
    if (!q.userExists.get(friendId)) return notify(socket, 'userNotFound');
    const removed = db.transaction(() => q.removeFriend.run(user.id, friendId).changes +
      q.removeFriend.run(friendId, user.id).changes)();
    // Answered even when they were no longer friends (both removed each other at once), so that a
    // list that still shows the friend is put right.
    socket.emit('friendRemove', { id: friendId });
    if (!removed) return;
    log.info(`users ${user.id} and ${friendId} are no longer friends`);
    liveSocket(friendId)?.emit('friendRemove', { id: user.id });
  }

  function userInfo(socket, p) {
    const row = q.profile.get(toWholeNumber(p.userID));
    if (!row) return notify(socket, 'userNotFound');
    socket.emit('userInfo', { data: profileRecord(row) });
  }

  const signedInRules = { auth: true, myID: true, badNotice: TEXT.badFriendRequest };
  const answerRules = { ...signedInRules, fields: { friendID: 'id', myID: 'id?' } };
  return {
    handlers: {
      friendRequest: [{ ...signedInRules, fields: { username: 'string', myUsername: 'string?', myID: 'id?' } }, friendRequest],
      friendAccepted: [answerRules, friendAccepted],
      friendDeclined: [answerRules, friendDeclined],
      friendRemove: [{ ...signedInRules, fields: { id: 'id', myID: 'id?', name: 'string?' } }, friendRemove],
      userInfo: [{ auth: true, fields: { userID: 'id' }, badNotice: 'userNotFound' }, userInfo],
    },
    close() {
      // the disconnects of the shutdown that follows tell nobody
      closed = true;
      if (scheduled) clearImmediate(scheduled);
      scheduled = null;
    },
    signedIn, statusChanged, statusOf,
  };
}

module.exports = { name: 'friends', create, SQL, FRIEND_LIMIT, WAITING_LIMIT, STATUS };
