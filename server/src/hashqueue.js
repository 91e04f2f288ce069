'use strict';
// Password hashes run a few at a time, the remote addresses that wait taking turns (the one served
// longest ago goes first): one address sending many sign-ins or sign-ups waits behind its own, and a
// sign-in from anywhere else starts as soon as one hash is done. (Every hash takes a thread of the
// pool that file and DNS work share.)

class HashQueue {
  constructor(concurrency = 2) {
    this.concurrency = concurrency;
    this.running = 0;
    this.serial = 0;
    this.addresses = new Map(); // address -> { queue: [{ task, resolve, reject }], running, servedAt }
  }

  // Runs `task` (a function returning a promise) in the turn of `address`; settles as it does.
  run(address, task) {
    return new Promise((resolve, reject) => {
      let entry = this.addresses.get(address);
      if (!entry) this.addresses.set(address, (entry = { queue: [], running: 0, servedAt: -1 }));
      entry.queue.push({ task, resolve, reject });
      this.pump();
    });
  }

  // The waiting address served longest ago, or undefined.
  next() {
    let best;
    for (const [address, entry] of this.addresses) {
      if (entry.queue.length && (!best || entry.servedAt < best[1].servedAt)) best = [address, entry];
    }
    return best;
  }

  pump() {
    while (this.running < this.concurrency) {
      const next = this.next();
      if (!next) return;
      const [address, entry] = next;
      const job = entry.queue.shift();
      entry.servedAt = ++this.serial;
      entry.running++;
      this.running++;
      Promise.resolve().then(job.task).then(job.resolve, job.reject).finally(() => {
        entry.running--;
        this.running--;
        if (!entry.running && !entry.queue.length) this.addresses.delete(address);
        this.pump();
      });
    }
  }
}

module.exports = { HashQueue };
