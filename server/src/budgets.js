'use strict';
// Budgets of a remote address across all its connections (address.js says which address a request
// speaks for): game connections open at once, and events a second (Socket.IO events and HTTP requests
// together). Sized far above a household or a school behind one address; a refusal is logged once in
// a while per address.
const { DropLog } = require('./droplog');

const WINDOW_MS = 1000;

class AddressBudgets {
  constructor(config, log) {
    this.connectionLimit = config.connectionsPerAddress;
    this.eventLimit = config.eventRateLimitPerAddress;
    this.connections = new Map(); // address -> game connections open
    this.windows = new Map(); // address -> { start (ms), count }: events in the current second
    this.refusals = new DropLog(log);
    this.pruneTimer = setInterval(() => this.prune(), 10 * WINDOW_MS);
    this.pruneTimer.unref();
  }

  // Whether `address` may open one more game connection (asked before the handshake).
  admits(address) {
    if ((this.connections.get(address) ?? 0) < this.connectionLimit) return true;
    this.refusals.tell('warn', address, 'connections', `connection from ${address} refused: ` +
      `${this.connectionLimit} connections of that address are open`);
    return false;
  }

  // Counts the engine.io connection `conn` of `address` while it is open; closes it at once (false)
  // when the address already has its budget of connections (handshakes that raced past admits()).
  opened(conn, address) {
    if (!this.admits(address)) {
      conn.close(true);
      return false;
    }
    this.connections.set(address, (this.connections.get(address) ?? 0) + 1);
    conn.once('close', () => {
      const left = this.connections.get(address) - 1;
      if (left > 0) this.connections.set(address, left);
      else this.connections.delete(address);
    });
    return true;
  }

  // Counts one event of `address` at `now`: the end of its current second (ms) when the address is
  // past its budget, else 0.
  overEvents(address, now = Date.now()) {
    if (!this.eventLimit) return 0;
    let window = this.windows.get(address);
    if (!window || now - window.start >= WINDOW_MS) this.windows.set(address, (window = { start: now, count: 0 }));
    if (++window.count <= this.eventLimit) return 0;
    if (window.count === this.eventLimit + 1) {
      this.refusals.tell('warn', address, 'events', `${address} sends more than ${this.eventLimit} events a second ` +
        'over its connections; the ones past that wait for the next second');
    }
    return window.start + WINDOW_MS;
  }

  prune(now = Date.now()) {
    for (const [address, window] of this.windows) if (now - window.start >= WINDOW_MS) this.windows.delete(address);
    this.refusals.prune(now);
  }

  close() {
    clearInterval(this.pruneTimer);
  }
}

module.exports = { AddressBudgets };
