'use strict';
// "onlineCount" {"c": open connections}. A connection is told the count once when it opens (its own
// answer, no broadcast), and once more when it signs in if the count has changed since. After that the
// count goes only to signed-in connections, at most once a second and only when it has changed, so
// connections coming and going cost a message a second per signed-in client at most, not one each.
const INTERVAL_MS = 1000;
const ROOM = 'signed-in'; // the Socket.IO room of the signed-in connections

class OnlineCount {
  constructor(io, intervalMs = INTERVAL_MS) {
    this.io = io;
    this.intervalMs = intervalMs;
    this.count = 0;
    this.told = 0; // the count the signed-in connections were last told
    this.toldAt = -Infinity;
    this.timer = null;
    this.stopped = false;
  }

  opened(socket) {
    this.count++;
    this.tell(socket);
    this.schedule();
  }

  closed() {
    this.count--;
    this.schedule();
  }

  signedIn(socket) {
    socket.join(ROOM);
    if (socket.data.countTold !== this.count) this.tell(socket);
  }

  signedOut(socket) {
    socket.leave(ROOM);
  }

  tell(socket) {
    socket.emit('onlineCount', { c: this.count });
    socket.data.countTold = this.count;
  }

  schedule() {
    if (this.timer || this.stopped) return;
    const wait = Math.max(0, this.toldAt + this.intervalMs - Date.now());
    this.timer = setTimeout(() => {
      this.timer = null;
      if (this.count === this.told) return;
      this.told = this.count;
      this.toldAt = Date.now();
      this.io.to(ROOM).emit('onlineCount', { c: this.count });
    }, wait);
  }

  close() {
    this.stopped = true;
    clearTimeout(this.timer);
    this.timer = null;
  }
}

module.exports = { OnlineCount };
