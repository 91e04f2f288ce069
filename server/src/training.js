'use strict';
// Training runs entirely on the client; the server only answers the start and the end so that
// the client changes scene.

function create() {
  const answer = (event) => (socket) => socket.emit(event, {});
  const spec = { payload: 'optional', fields: { myID: 'id?' }, auth: true, myID: true };
  return {
    handlers: {
      trainingPlay: [spec, answer('trainingPlay')],
      trainingExit: [spec, answer('trainingExit')],
    },
  };
}

module.exports = { name: 'training', create };
