'use strict';
// Requests of the client that this server does not serve yet (match invitations). They get no
// answer and are logged at debug level.

const NOT_SERVED = [
  'matchInvite', 'matchInviteAccept',
];

function create(ctx) {
  const handlers = {};
  for (const event of NOT_SERVED) {
    handlers[event] = [{ payload: 'none' }, (socket) => ctx.log.debug(`"${event}" from ${socket.id} is not served yet`)];
  }
  return { handlers };
}

module.exports = { name: 'pending', create, NOT_SERVED };
