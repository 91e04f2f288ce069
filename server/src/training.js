'use strict';
// Training runs entirely on the client; the server only answers the start and the end so that
// the client changes scene. Starting needs a sign-in; leaving is answered to any connection, so
// that a client whose session was lost (a reconnect that was refused) can still leave training.

function create() {
  const answer = (event) => (socket) => socket.emit(event, {});
  const rules = { payload: 'optional', fields: { myID: 'id?' }, myID: true };
  return {
    handlers: {
      trainingPlay: [{ ...rules, auth: true }, answer('trainingPlay')],
      trainingExit: [rules, answer('trainingExit')],
    },
  };
}

module.exports = { name: 'training', create };
