'use strict';
// What one member may send into a match: a rate per in-match event, well above honest play. State reports
// ("gameData") have their own limit (REPORT_RATE_LIMIT, in match.js), past which only the newest is kept.

// Events a second, and the burst allowed at once, per member. Honest play sends:
//   playerReady       one on the match scene's first frame
//   allPlayerReady    one per "playerReady" answer in which all are ready (one per member joining at most)
//   kick              "throwBall" and "throwBallPass" together: one per press of shoot, pass or the space
//                     key while the ball is in reach (a person taps at most about 7 a second, the bot 2)
//   goal, goalFinish  the owner's, one each per goal, 2.6 s of banner apart
//   timeUp            the owner's, one per match
//   disableLeftRight  one per touch of the ball while a kick-off marker shows
const EVENT_LIMITS = {
  playerReady: { rate: 1, burst: 3 },
  allPlayerReady: { rate: 2, burst: 6 },
  kick: { rate: 10, burst: 10 },
  goal: { rate: 1, burst: 5 },
  goalFinish: { rate: 1, burst: 5 },
  timeUp: { rate: 1, burst: 5 },
  disableLeftRight: { rate: 5, burst: 10 },
};
const KIND_OF = { throwBall: 'kick', throwBallPass: 'kick' };

// Token buckets of one member, one per kind of event (at most the kinds above).
class MemberLimits {
  constructor() {
    this.buckets = new Map(); // kind -> { tokens, at }
  }

  // True when `event` is within its limit at `now` (ms), and counts it.
  take(event, now) {
    const kind = KIND_OF[event] ?? event;
    const limit = EVENT_LIMITS[kind];
    if (!limit) return true;
    let bucket = this.buckets.get(kind);
    if (!bucket) this.buckets.set(kind, (bucket = { tokens: limit.burst, at: now }));
    bucket.tokens = Math.min(limit.burst, bucket.tokens + ((now - bucket.at) / 1000) * limit.rate);
    bucket.at = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
  }
}

module.exports = { MemberLimits };
