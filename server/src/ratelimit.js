'use strict';
// Counts events per key inside a sliding time window (sign-in attempts per connection and
// failed sign-ins per account).

class WindowCounter {
  constructor(windowMs) {
    this.windowMs = windowMs;
    this.hits = new Map(); // key -> timestamps (ms), oldest first
  }

  recent(key, now = Date.now()) {
    const list = this.hits.get(key);
    if (!list) return [];
    while (list.length && now - list[0] >= this.windowMs) list.shift();
    if (!list.length) this.hits.delete(key);
    return list;
  }

  count(key, now = Date.now()) {
    return this.recent(key, now).length;
  }

  hit(key, now = Date.now()) {
    const list = this.recent(key, now);
    if (!list.length) this.hits.set(key, list);
    list.push(now);
    return list.length;
  }

  clear(key) {
    this.hits.delete(key);
  }

  // Drops keys whose hits have all expired, so the map does not grow without bound.
  prune(now = Date.now()) {
    for (const key of [...this.hits.keys()]) this.recent(key, now);
  }
}

module.exports = { WindowCounter };
