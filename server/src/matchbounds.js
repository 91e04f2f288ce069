'use strict';
// The bounds of the values a match message may carry, and the rebuilding of each message from the
// fields the server knows, in the order and kinds the clients send them. A value inside its bound keeps
// the text it was sent with; one past it becomes the bound's text; a text that is no number, or that no
// single-precision float can hold, drops the message.
//
// Sizes come from the pitch as the clients build it: assets/templates/Pitch.json (walls, nets, ball),
// assets/templates/PitchDisc.json (the disc and its trigger) and src/connection/Constants.h (speeds).
const { numberOfText } = require('./common');
const { isPlainObject } = require('./guard');

const DISC_BOUND = { x: 11.3, y: 7.2 }; // a disc's centre: every client clamps its discs to this
const BALL_BOUND = { x: 11.8, y: 6.68 }; // the ball's centre inside the walls and the nets
const JOYSTICK_SPEED = 4; // units a second of a disc at full stick
// A disc's velocity per axis: twice the stick's speed. A collision can add a step's push to a report,
// which the other clients never follow faster than JOYSTICK_SPEED anyway.
const DISC_SPEED = 2 * JOYSTICK_SPEED;
const BALL_RECORD_SPEED = 20; // a ball record's velocity per axis: every client clamps its ball target to it
// The ball's velocity in a kick, per axis: a shot adds up to about 20 units a second to what the ball had;
// Box2D moves a body at most 2 units a 0.02 s step (100 a second).
const KICK_BALL_SPEED = 50;
const TRIGGER_RADIUS = 0.65; // the disc's trigger area: the ball inside it can be kicked
const BALL_RADIUS = 0.22;
const KICK_REACH = TRIGGER_RADIUS + BALL_RADIUS; // centre to centre while the ball touches the trigger
// Latency on top of the reach: a disc at full stick for a quarter of a second, which also covers the
// step the ball may move between the trigger's test and the press.
const KICK_SLACK = 1.0;
const KICK_RANGE = KICK_REACH + KICK_SLACK;
const BALL_MASS = 0.8; // kg
const PHYSICS_STEP = 0.02; // seconds: a kick's force acts for one step
const KICK_FORCE = { throwBall: 825, throwBallPass: 440 }; // SHOOT_SPEED and PASS_SPEED

// "redGoal"/"blueGoal" side numbers: "0" red scores in the right goal, "1" blue in the left one. The
// goal trigger spans x 11.62..12 and y -1.5..1.5; the ball touches it from 0.22 outside.
const GOAL_AREA = { xFrom: 11.62 - BALL_RADIUS, xTo: 12.0, y: 1.5 + BALL_RADIUS };

const MOTION = ['vx', 'vy', 'px', 'py'];
// The bounds of the motion values of each kind of message.
const PLAYER_LIMITS = { vx: DISC_SPEED, vy: DISC_SPEED, px: DISC_BOUND.x, py: DISC_BOUND.y };
const BALL_LIMITS = { vx: BALL_RECORD_SPEED, vy: BALL_RECORD_SPEED, px: BALL_BOUND.x, py: BALL_BOUND.y };
const KICK_LIMITS = { vx: KICK_BALL_SPEED, vy: KICK_BALL_SPEED, px: BALL_BOUND.x, py: BALL_BOUND.y };

// { text, value, single } of a number text held within ±limit, or null (no number text, or beyond float
// range); `single` is the text's float before the bound.
function boundText(text, limit) {
  const value = numberOfText(text);
  const single = Math.fround(value);
  if (!Number.isFinite(single)) return null;
  // too small for a float: the clients' readers would refuse it, and its value is nothing anyway
  if (single === 0 && value !== 0) return { text: '0', value: 0, single };
  if (value > limit) return { text: String(limit), value: limit, single };
  if (value < -limit) return { text: String(-limit), value: -limit, single };
  return { text, value, single };
}

const clamp = (v, limit) => Math.min(limit, Math.max(-limit, v));

// The four motion values of `record` bounded by `limits` ({vx, vy, px, py}), or null.
function boundMotion(record, limits) {
  if (!isPlainObject(record)) return null;
  const out = {};
  for (const key of MOTION) {
    const b = boundText(record[key], limits[key]);
    if (!b) return null;
    out[key] = b;
  }
  return out;
}

const texts = (m) => ({ vx: m.vx.text, vy: m.vy.text, px: m.px.text, py: m.py.text });

// A player record rebuilt for the sender `socketId`: { record, disc: {x, y} }, or null. "t" is kept only
// from the owner, within 0..`matchLength`.
function boundPlayerRecord(record, socketId, isOwner, matchLength) {
  const m = boundMotion(record, PLAYER_LIMITS);
  if (!m) return null;
  const clean = { s: socketId, ...texts(m) };
  if (record.t !== undefined) {
    if (typeof record.t !== 'number' || !Number.isFinite(record.t)) return null;
    if (isOwner) clean.t = Math.min(matchLength, Math.max(0, record.t));
  }
  return { record: clean, disc: { x: m.px.value, y: m.py.value } };
}

// A ball record rebuilt: { record, ball: {x, y, vx, vy} }, or null. The record's "px", "py" are where the
// ball would be a second on, so the ball itself is at (px - vx, py - vy), taken before the bounds.
function boundBallRecord(record) {
  if (!isPlainObject(record) || record.s !== 'ball') return null;
  const m = boundMotion(record, BALL_LIMITS);
  if (!m) return null;
  const { vx, vy, px, py } = m;
  const ball = {
    x: clamp(px.single - vx.single, BALL_BOUND.x), y: clamp(py.single - vy.single, BALL_BOUND.y),
    vx: clamp(vx.single, KICK_BALL_SPEED), vy: clamp(vy.single, KICK_BALL_SPEED),
  };
  return { record: { s: 'ball', ...texts(m) }, ball };
}

// A "throwBall" or "throwBallPass" payload rebuilt: { kick, ball: {x, y, vx, vy} (the ball after the kick's
// step), reach (ball to kicker) } or { problem }.
function boundKick(event, p) {
  const m = boundMotion(p, KICK_LIMITS);
  const sx = boundText(p.sx, Infinity);
  const sy = boundText(p.sy, Infinity);
  if (!m || !sx || !sy) return { problem: 'its six values must be number texts within float range' };
  const length = Math.hypot(sx.value, sy.value);
  if (length > KICK_RANGE) return { problem: `its vector is ${length.toPrecision(3)} long, a kick reaches ${KICK_RANGE}` };
  const push = (KICK_FORCE[event] * PHYSICS_STEP) / BALL_MASS;
  const ball = {
    x: m.px.value, y: m.py.value,
    vx: clamp(m.vx.value + sx.value * push, KICK_BALL_SPEED), vy: clamp(m.vy.value + sy.value * push, KICK_BALL_SPEED),
  };
  return { kick: { ...texts(m), sx: sx.text, sy: sy.text }, ball };
}

// Distance from the point (x, y) to the area where the ball touches the goal that `side` scores in.
function distanceToGoal(side, x, y) {
  const gx = side === '0' ? x : -x; // the left goal is the right one mirrored
  const dx = gx < GOAL_AREA.xFrom ? GOAL_AREA.xFrom - gx : gx > GOAL_AREA.xTo ? gx - GOAL_AREA.xTo : 0;
  const dy = Math.max(0, Math.abs(y) - GOAL_AREA.y);
  return Math.hypot(dx, dy);
}

// The shortest distance from the goal of `side` to the ball's path from (x, y) over `seconds` at (vx, vy).
function pathToGoal(side, ball, seconds) {
  const steps = 8;
  let best = Infinity;
  for (let i = 0; i <= steps; i++) {
    const t = (seconds * i) / steps;
    best = Math.min(best, distanceToGoal(side, ball.x + ball.vx * t, ball.y + ball.vy * t));
  }
  return best;
}

module.exports = {
  boundPlayerRecord, boundBallRecord, boundKick, pathToGoal,
  DISC_BOUND, BALL_BOUND, DISC_SPEED, BALL_RECORD_SPEED, KICK_BALL_SPEED, KICK_SLACK, KICK_RANGE,
  TRIGGER_RADIUS, BALL_RADIUS, BALL_MASS, JOYSTICK_SPEED, GOAL_AREA, KICK_FORCE,
};
