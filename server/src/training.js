'use strict';
// Training runs entirely on the client; the server only answers the start and the end so that
// the client changes scene.

function create() {
  const answer = (event) => (socket) => socket.emit(event, {});
  const rules = { payload: 'optional', fields: { myID: 'id?' }, auth: true, myID: true };
  return {
    handlers: {
      trainingPlay: [rules, answer('trainingPlay')],
      trainingExit: [rules, answer('trainingExit')],
    },
  };
}

module.exports = { name: 'training', create };
