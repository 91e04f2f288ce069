'use strict';
// A bounded log of dropped messages and failed handlers, shared by the payload guard and the match.

const LOG_EVERY_MS = 10000;

// Log lines per member and event: the first is told at once, later ones of the same member, event and
// kind (a drop or a handler failure) are counted and told with the next line, at most every 10 s. A
// failure's stack is written with its line only, so a flood of failing messages writes one stack per
// member and event every 10 s.
class DropLog {
  constructor(log) {
    this.log = log;
    this.lines = new Map(); // socket id -> "kind event" -> { loggedAt, unlogged }
  }

  drop(socketId, event, why) {
    const more = this.count(socketId, `drop ${event}`);
    if (more === null) return;
    this.log.warn(`"${event}" from ${socketId} dropped: ${why}${more}`);
  }

  // A handler that threw (or whose promise was rejected) on a message of `socketId`.
  failed(socketId, event, err) {
    const more = this.count(socketId, `fail ${event}`);
    if (more === null) return;
    this.log.error(`handler "${event}" failed for ${socketId}${more}:`, err);
  }

  // Null while the line is held back, else the text telling how many were held back since the last one.
  count(socketId, key) {
    const now = Date.now();
    let member = this.lines.get(socketId);
    if (!member) this.lines.set(socketId, (member = new Map()));
    let line = member.get(key);
    if (!line) member.set(key, (line = { loggedAt: -Infinity, unlogged: 0 }));
    if (now - line.loggedAt < LOG_EVERY_MS) {
      line.unlogged++;
      return null;
    }
    const more = line.unlogged ? ` (and ${line.unlogged} more since the last such line)` : '';
    line.loggedAt = now;
    line.unlogged = 0;
    return more;
  }

  // Forgets a member that has left.
  forget(socketId) {
    this.lines.delete(socketId);
  }
}

module.exports = { DropLog };
