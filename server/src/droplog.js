'use strict';
// A bounded log of dropped messages, shared by the payload guard and the match.

const LOG_EVERY_MS = 10000;

// Log lines for dropped messages: the first drop of an event is told at once, later ones of the same
// member and event are counted and told with the next line, at most every 10 s.
class DropLog {
  constructor(log) {
    this.log = log;
    this.lines = new Map(); // socket id -> event -> { loggedAt, unlogged }
  }

  drop(socketId, event, why) {
    const now = Date.now();
    let member = this.lines.get(socketId);
    if (!member) this.lines.set(socketId, (member = new Map()));
    let line = member.get(event);
    if (!line) member.set(event, (line = { loggedAt: -Infinity, unlogged: 0 }));
    if (now - line.loggedAt < LOG_EVERY_MS) {
      line.unlogged++;
      return;
    }
    const more = line.unlogged ? ` (and ${line.unlogged} more dropped since the last such line)` : '';
    this.log.warn(`"${event}" from ${socketId} dropped: ${why}${more}`);
    line.loggedAt = now;
    line.unlogged = 0;
  }

  // Forgets a member that has left.
  forget(socketId) {
    this.lines.delete(socketId);
  }
}

module.exports = { DropLog };
