'use strict';
// What the server knows of a match's pitch, to judge kicks and goals: where each member's disc can be,
// and where the ball is. A disc follows its member's reports at no more than FOLLOW_SPEED, so a member
// that reports its disc somewhere else cannot kick from there at once; the ball is where the owner's
// last ball record or the last relayed kick put it. Times are milliseconds (Date.now()).
const { DISC_SPEED } = require('./matchbounds');

// Kick-off positions of the discs by side and place in the side's list (src/connection/Constants.h).
const START = {
  red: [{ x: -2.2, y: -0.718 }, { x: -4.42, y: 2.0 }, { x: -4.42, y: -3.436 }],
  blue: [{ x: 2.2, y: -0.718 }, { x: 4.42, y: 2.0 }, { x: 4.42, y: -3.436 }],
};
const KICK_OFF = { x: 0, y: 0 };
const FOLLOW_SPEED = DISC_SPEED; // units a second: twice what a disc moves at full stick
// How far the ball is carried on at its velocity from the moment it was known, seconds at most.
const BALL_LOOKAHEAD = 0.25;

class PitchView {
  // members: [{ id, side, index }] at the start of the match.
  constructor(members, now) {
    this.discs = new Map(); // socket id -> { start, x, y, target, at }
    for (const { id, side, index } of members) {
      const start = START[side]?.[index] ?? KICK_OFF;
      this.discs.set(id, { start, x: start.x, y: start.y, target: start, at: now });
    }
    this.resetBall(now);
  }

  // The disc of `id` as far as it can have followed its reports by `now`; null for a non-member.
  disc(id, now) {
    const d = this.discs.get(id);
    if (!d) return null;
    const step = (FOLLOW_SPEED * Math.max(0, now - d.at)) / 1000;
    const dx = d.target.x - d.x;
    const dy = d.target.y - d.y;
    const gap = Math.hypot(dx, dy);
    if (gap <= step) {
      d.x = d.target.x;
      d.y = d.target.y;
    } else {
      d.x += (dx / gap) * step;
      d.y += (dy / gap) * step;
    }
    d.at = now;
    return { x: d.x, y: d.y };
  }

  reportDisc(id, position, now) {
    const d = this.discs.get(id);
    if (!d) return;
    this.disc(id, now);
    d.target = { x: position.x, y: position.y };
  }

  // The owner's ball record, or a relayed kick: { x, y, vx, vy }.
  setBall(ball, now) {
    this.ball = { ...ball, at: now };
  }

  // Where the ball is at `now`: its last known place carried on at its velocity for a short while.
  ballAt(now) {
    const { x, y, vx, vy, at } = this.ball;
    const t = Math.min(BALL_LOOKAHEAD, Math.max(0, now - at) / 1000);
    return { x: x + vx * t, y: y + vy * t, vx, vy };
  }

  resetBall(now) {
    this.setBall({ ...KICK_OFF, vx: 0, vy: 0 }, now);
  }

  // After a goal every disc stands on its kick-off place and the ball on the spot.
  reset(now) {
    for (const d of this.discs.values()) {
      d.x = d.start.x;
      d.y = d.start.y;
      d.target = d.start;
      d.at = now;
    }
    this.resetBall(now);
  }

  forget(id) {
    this.discs.delete(id);
  }
}

module.exports = { PitchView, START };
