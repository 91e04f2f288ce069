'use strict';
// The signed-in connections: which connection holds each user's session, and the user of a connection.
// accounts.js binds and unbinds them at sign-in and sign-out; every other module only asks.

function create({ db }) {
  const byUser = new Map(); // user id -> the socket signed in as that user
  const q = { byId: db.prepare('SELECT * FROM users WHERE id = ?') };
  const getUser = (userId) => q.byId.get(userId);

  return {
    getUser,
    // The user row of the connection's session, or undefined when it is signed out.
    userOf: (socket) => (socket.data.userId == null ? undefined : getUser(socket.data.userId)),
    // The connection signed in as `userId`, or undefined.
    sessionOf: (userId) => byUser.get(userId),
    bind(userId, socket) {
      byUser.set(userId, socket);
    },
    // Forgets `socket` as the session of `userId`, unless another connection holds it by now.
    unbind(userId, socket) {
      if (byUser.get(userId) === socket) byUser.delete(userId);
    },
  };
}

module.exports = { name: 'sessions', create };
