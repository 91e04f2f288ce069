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

  // Any other line that is told at most every 10 s per `member` (a connection, an address) and `key`.
  tell(level, member, key, text) {
    const more = this.count(member, `tell ${key}`);
    if (more !== null) this.log[level](`${text}${more}`);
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

  // Forgets the members whose lines are all older than the 10 s (what was held back of them since goes
  // untold), for a log kept per address.
  prune(now = Date.now()) {
    for (const [member, lines] of this.lines) {
      let recent = false;
      for (const line of lines.values()) if (now - line.loggedAt < LOG_EVERY_MS) recent = true;
      if (!recent) this.lines.delete(member);
    }
  }
}

module.exports = { DropLog };
