'use strict';
// The server judges kicks and goals by the pitch the clients build: its sizes must stay those of the
// scene files and the client's tables, or honest kicks would be dropped (or hostile ones let through).
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const bounds = require('../src/matchbounds');
const { START } = require('../src/matchpitch');

const repo = path.join(__dirname, '..', '..');
const read = (file) => fs.readFileSync(path.join(repo, file), 'utf8');
const template = (name) => JSON.parse(read(`assets/templates/${name}.json`));
const named = (root, name) => root.children.find((c) => c.name === name);
const component = (object, type, where = () => true) => object.components.find((c) => c.type === type && where(c));
// A `static constexpr float NAME = 1.5f;` of a client header.
const constant = (header, name) => Number(new RegExp(`${name}\\s*=\\s*([-0-9.]+)f`).exec(read(header))[1]);

test('the bounds are the pitch the clients build', () => {
  const disc = template('PitchDisc');
  const pitch = template('Pitch');
  const ball = named(pitch, 'top');
  assert.equal(bounds.TRIGGER_RADIUS, component(disc, 'circleCollider', (c) => c.isTrigger).radius);
  assert.equal(bounds.BALL_RADIUS, component(ball, 'circleCollider').radius);
  assert.equal(bounds.BALL_MASS, component(ball, 'rigidbody').mass);
  const goal = named(pitch, 'RightGoal');
  const box = component(goal, 'boxCollider');
  assert.ok(Math.abs(bounds.GOAL_AREA.xFrom - (goal.position[0] - box.size[0] / 2 - bounds.BALL_RADIUS)) < 1e-9);
  assert.ok(Math.abs(bounds.GOAL_AREA.y - (box.size[1] / 2 + bounds.BALL_RADIUS)) < 1e-9);
  assert.deepEqual(named(pitch, 'LeftGoal').position, [-goal.position[0], goal.position[1]]);
  // the ball's centre stays inside the top wall and the back of the net
  const wall = named(named(pitch, 'Walls'), 'WallTop');
  const net = named(named(pitch, 'Walls'), 'NetRight');
  assert.ok(Math.abs(bounds.BALL_BOUND.y - (wall.position[1] - 0.5 - bounds.BALL_RADIUS)) < 1e-9);
  assert.ok(Math.abs(bounds.BALL_BOUND.x - (net.position[0] - 0.5 - bounds.BALL_RADIUS)) < 0.05);

  assert.equal(bounds.DISC_BOUND.x, constant('src/match/Player.h', 'kBoundX'));
  assert.equal(bounds.DISC_BOUND.y, constant('src/match/Player.h', 'kBoundY'));
  assert.equal(bounds.BALL_BOUND.x, constant('src/match/MatchSync.h', 'kBallBoundX'));
  assert.equal(bounds.BALL_BOUND.y, constant('src/match/MatchSync.h', 'kBallBoundY'));
  assert.equal(bounds.BALL_RECORD_SPEED, constant('src/match/MatchSync.h', 'kBallSpeedLimit'));
  assert.equal(bounds.DISC_SPEED, constant('src/match/MatchSync.h', 'kDiscSpeedLimit'));
  assert.equal(bounds.KICK_BALL_SPEED, constant('src/match/MatchMessages.h', 'kKickBallSpeed'));
  const reach = /kKickReach = ([0-9.]+)f \+ ([0-9.]+)f \+ ([0-9.]+)f;/.exec(read('src/match/MatchMessages.h')).slice(1).map(Number);
  assert.deepEqual(reach, [bounds.TRIGGER_RADIUS, bounds.BALL_RADIUS, bounds.KICK_SLACK]);
  assert.equal(bounds.JOYSTICK_SPEED, constant('src/connection/Constants.h', 'JOYSTICK_SPEED'));
  const tables = read('src/connection/Constants.h');
  for (const [side, name] of [['red', 'redTeamPosition'], ['blue', 'blueTeamPosition']]) {
    const list = new RegExp(`${name}\\{([^;]*)\\};`).exec(tables)[1];
    const places = [...list.matchAll(/Vec2\{([-0-9.]+)f, ([-0-9.]+)f\}/g)].map((m) => ({ x: Number(m[1]), y: Number(m[2]) }));
    assert.deepEqual(START[side], places, name);
  }
  assert.equal(bounds.KICK_FORCE.throwBall, constant('src/connection/Constants.h', 'SHOOT_SPEED'));
  assert.equal(bounds.KICK_FORCE.throwBallPass, constant('src/connection/Constants.h', 'PASS_SPEED'));
  const push = bounds.KICK_RANGE * bounds.KICK_FORCE.throwBall * 0.02 / bounds.BALL_MASS;
  assert.ok(push < bounds.KICK_BALL_SPEED, 'the hardest kick in reach stays inside the kick speed bound');
});
