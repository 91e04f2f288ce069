'use strict';
// Limits per key: events inside a sliding time window (sign-in attempts per connection), attempts
// that hold a slot from their start (sign-ins per account and per address, sign-ups per address), and
// token buckets (table reads per connection and per address).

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

// Attempts per key inside a window, counted from the moment they start: an attempt takes a slot
// before the work it guards (a password hash), so attempts still running count as much as finished
// ones, and a burst of concurrent attempts gets no more than the limit. A finished attempt keeps its
// slot for the window (keep) or gives it back (free), as the caller counts it.
class AttemptSlots {
  constructor(windowMs, limit) {
    this.windowMs = windowMs;
    this.limit = limit;
    this.keys = new Map(); // key -> { running, kept: timestamps (ms), oldest first }
  }

  entry(key, now) {
    const entry = this.keys.get(key);
    if (!entry) return undefined;
    while (entry.kept.length && now - entry.kept[0] >= this.windowMs) entry.kept.shift();
    if (!entry.kept.length && entry.running === 0) {
      this.keys.delete(key);
      return undefined;
    }
    return entry;
  }

  // Slots taken at `now`: running attempts and those kept within the window.
  count(key, now = Date.now()) {
    const entry = this.entry(key, now);
    return entry ? entry.running + entry.kept.length : 0;
  }

  // A slot for one attempt, or null when the key has none left. The slot's keep() or free() ends the
  // attempt (only the first call counts).
  take(key, now = Date.now()) {
    if (this.count(key, now) >= this.limit) return null;
    let entry = this.keys.get(key);
    if (!entry) this.keys.set(key, (entry = { running: 0, kept: [] }));
    entry.running++;
    let done = false;
    const end = (keep) => {
      if (done) return;
      done = true;
      entry.running--;
      if (keep) entry.kept.push(Date.now());
      if (entry.running === 0 && entry.kept.length === 0 && this.keys.get(key) === entry) this.keys.delete(key);
    };
    return { keep: () => end(true), free: () => end(false) };
  }

  // Forgets the kept slots of `key` (running attempts still count).
  clear(key) {
    const entry = this.keys.get(key);
    if (entry) entry.kept = [];
  }

  // Drops keys with nothing running or kept, so the map does not grow without bound.
  prune(now = Date.now()) {
    for (const key of [...this.keys.keys()]) this.entry(key, now);
  }
}

// Token buckets per key: `rate` a second with bursts of `burst`. Keys idle long enough to be full
// again are dropped by prune().
class TokenBuckets {
  constructor(rate, burst) {
    this.rate = rate;
    this.burst = burst;
    this.buckets = new Map(); // key -> { tokens, at (ms) }
  }

  // True when one more event of `key` fits at `now`, and counts it.
  take(key, now = Date.now()) {
    let bucket = this.buckets.get(key);
    if (!bucket) this.buckets.set(key, (bucket = { tokens: this.burst, at: now }));
    bucket.tokens = Math.min(this.burst, bucket.tokens + ((now - bucket.at) / 1000) * this.rate);
    bucket.at = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
  }

  prune(now = Date.now()) {
    const fullAfterMs = (this.burst / this.rate) * 1000;
    for (const [key, bucket] of this.buckets) if (now - bucket.at >= fullAfterMs) this.buckets.delete(key);
  }
}

module.exports = { WindowCounter, AttemptSlots, TokenBuckets };
