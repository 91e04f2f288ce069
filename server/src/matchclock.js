'use strict';
// The server's own clock of a match, kept as the clients keep theirs: it starts when the clients'
// countdown after "allPlayerReady" ends, stands still from an accepted goal to its "goalFinish", and
// runs for the match length. Times are milliseconds (Date.now()).

class MatchClock {
  // lengthSeconds: the match length; countdownSeconds: the clients' countdown before play.
  constructor(lengthSeconds, countdownSeconds) {
    this.lengthMs = lengthSeconds * 1000;
    this.countdownMs = countdownSeconds * 1000;
    this.playFrom = null; // when play starts, once "allPlayerReady" went out
    this.pausedMs = 0; // time stood still for finished goals
    this.pausedSince = null; // the pending goal's acceptance
  }

  get started() { return this.playFrom !== null; }
  get paused() { return this.pausedSince !== null; }

  start(now) {
    if (this.started) return;
    this.playFrom = now + this.countdownMs;
  }

  // Play is on: after the countdown and not during a goal.
  playing(now) {
    return this.started && now >= this.playFrom && !this.paused;
  }

  pause(now) {
    if (!this.paused) this.pausedSince = now;
  }

  resume(now) {
    if (!this.paused) return;
    this.pausedMs += now - this.pausedSince;
    this.pausedSince = null;
  }

  // Milliseconds of play so far.
  playedMs(now) {
    if (!this.started || now < this.playFrom) return 0;
    const standing = this.pausedMs + (this.paused ? now - this.pausedSince : 0);
    return Math.max(0, now - this.playFrom - standing);
  }

  // Seconds left; negative once the time is up.
  secondsLeft(now) {
    return (this.lengthMs - this.playedMs(now)) / 1000;
  }

  // Milliseconds until the time left reaches `secondsLeft` while play runs, or null while it stands still
  // (before the start and during a goal).
  msUntil(now, secondsLeft) {
    if (!this.started || this.paused) return null;
    const target = this.lengthMs - secondsLeft * 1000;
    return Math.max(0, target - this.playedMs(now)) + Math.max(0, this.playFrom - now);
  }
}

module.exports = { MatchClock };
