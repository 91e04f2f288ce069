'use strict';
// "matchFind": a searcher goes into a public room (rooms.js); one that names a room is an inviter
// joining the special room made for him, and the owner of a waiting special room opens it to the
// search for opponents (invitations.js).
const { notify, TEXT } = require('./common');

// sessions: the signed-in connections (sessions.js); rooms and invitations: the two kinds of room.
function create({ sessions, rooms, invitations }) {
  const { WAITING, OVER } = rooms.states;

  function matchFind(socket, p) {
    const current = rooms.roomOf(socket);
    // asked again for the room it is in (an inviter told to join his own room): the same answer
    if (current && p.room !== undefined && p.room === current.name && current.state === WAITING) {
      return socket.emit('roomFound', { room: current.record(), team: current.sideOf(socket.id) });
    }
    // a finished match holds no one back, even if its "roomLeave" never came
    if (current?.state === OVER) rooms.leave(socket);
    else if (current && p.room === undefined && invitations.search(socket, current)) return;
    else if (current) return notify(socket, TEXT.alreadyInRoom);
    const user = sessions.userOf(socket);
    if (user.tickets <= 0) return notify(socket, TEXT.notEnoughTickets);
    if (p.room !== undefined) return invitations.joinInvited(socket, user, p.room);
    rooms.find(socket, user);
  }

  return {
    handlers: {
      matchFind: [{ fields: { discID: 'string?', lastMatches: 'string?', username: 'string?', myID: 'id?', tn: 'string?', room: 'string?' },
        auth: true, myID: true }, matchFind],
    },
  };
}

module.exports = { name: 'matchFind', create };
