'use strict';
// Back-pressure on a connection that sends more events than any client of the game needs: past
// `eventRateLimit` events in one second the server stops reading that connection until the second
// is over. The flooding client then waits on its own socket, and the relay ticks and the other
// members' events are not held up behind its messages. The same for an address whose connections
// together send more than its budget (budgets.js): each of them that sends past it is read again at a
// moment of its own in the address's next second.
const WINDOW_MS = 1000;
const LOG_EVERY_MS = 10000;

function watchInbound({ config, log, budgets }, socket) {
  const limit = config.eventRateLimit;
  const state = { windowStart: 0, count: 0, pauses: 0, loggedAt: 0, timer: null };
  socket.use((_packet, next) => {
    const now = Date.now();
    if (now - state.windowStart >= WINDOW_MS) {
      state.windowStart = now;
      state.count = 0;
    }
    const addressUntil = budgets ? budgets.overEvents(socket.data.address, now) : 0;
    if (limit && ++state.count > limit && !state.timer) pauseReading(now, state.windowStart + WINDOW_MS, true);
    // (each at a moment of its own in the next second, so that they do not all come back at once)
    else if (addressUntil && !state.timer) pauseReading(now, addressUntil + Math.random() * WINDOW_MS, false);
    next();
  });
  // A paused socket would not read the close handshake either: resume it on the way out.
  socket.on('disconnect', () => {
    if (!state.timer) return;
    clearTimeout(state.timer);
    state.timer = null;
    socket.conn?.transport?.socket?.resume?.();
  });

  // Stops reading until `until` (ms); `own`: for this connection's own rate (logged here; the
  // address's budget logs its own line).
  function pauseReading(now, until, own) {
    // the WebSocket of the engine.io connection (the `ws` package), which can stop reading its TCP socket
    const ws = socket.conn?.transport?.socket;
    if (!ws || typeof ws.pause !== 'function') return;
    ws.pause();
    state.timer = setTimeout(() => {
      state.timer = null;
      ws.resume();
    }, until - now);
    if (!own) return;
    state.pauses++;
    if (now - state.loggedAt >= LOG_EVERY_MS) {
      log.warn(`${socket.id} sends more than ${limit} events a second; reading it paused ${state.pauses} ` +
        'time(s) since the last such line');
      state.loggedAt = now;
      state.pauses = 0;
    }
  }
}

module.exports = { watchInbound };
