'use strict';
// Requests of the client that this server does not serve yet. They get no answer and are logged at
// debug level. Every request of the client is served today, so the list is empty.

const NOT_SERVED = [];

function create(ctx) {
  const handlers = {};
  for (const event of NOT_SERVED) {
    handlers[event] = [{ payload: 'none' }, (socket) => ctx.log.debug(`"${event}" from ${socket.id} is not served yet`)];
  }
  return { handlers };
}

module.exports = { name: 'pending', create, NOT_SERVED };
