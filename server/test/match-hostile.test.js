'use strict';
// A member that sends what no honest client sends: each hostile message with what the room receives,
// nothing or the bounded form, on the exact wire text. The match goes on for the others throughout.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, wait, startMatch, allReady, takeKickOff } = require('./helpers');

const SETTINGS = { matchStartWait: 0.15, matchLength: 30, matchCountdown: 0, relayHz: 0.001 };
// An honest kick of the blue member on its kick-off place, the ball at (1.5, -0.3).
const KICK = { vx: '0', vy: '0', px: '1.5', py: '-0.3', sx: '-0.7', sy: '0.418' };
const closeAll = (players) => players.forEach((p) => p.client.close());
const report = (player = {}, ball = {}) => ({
  player: { s: 'whatever', vx: '0.5', vy: '-1', px: '1E-05', py: '3', ...player },
  ball: { s: 'ball', vx: '0', vy: '0', px: '0', py: '0', ...ball },
});

// The record a hostile report becomes, as text; null when it is dropped.
async function relayed(server, owner, from, payload) {
  const room = server.rooms.get(owner.room.n);
  from.client.emit('gameData', payload);
  await wait(40);
  server.match.flush(room);
  await wait(40);
  const got = owner.client.queue.filter((e) => e.event === 'OnGameData');
  owner.client.drain('OnGameData');
  return got.length ? JSON.stringify(got[0].payload) : null;
}

describe('hostile state reports', () => {
  let server;
  before(async () => { server = await startServer(SETTINGS); });
  after(() => server.stop());

  test('each is bounded or dropped; a record in bounds is relayed as sent', async () => {
    const players = await startMatch(server, 2);
    const [owner, hostile] = players;
    await allReady(players);
    const h = hostile.client.id;
    const o = owner.client.id;
    const cases = [
      ['in bounds', report(), `{"s":"${h}","vx":"0.5","vy":"-1","px":"1E-05","py":"3"}`],
      ['3e38 as a speed', report({ vx: '3e38', vy: '-3e38' }), `{"s":"${h}","vx":"8","vy":"-8","px":"1E-05","py":"3"}`],
      ['positions far outside the pitch', report({ px: '-500', py: '3e38' }), `{"s":"${h}","vx":"0.5","vy":"-1","px":"-11.3","py":"7.2"}`],
      ['1e-50, below float range', report({ vx: '1e-50' }), `{"s":"${h}","vx":"0","vy":"-1","px":"1E-05","py":"3"}`],
      ['NaN', report({ vx: 'NaN' }), null],
      ['1e39, beyond float range', report({ py: '1e39' }), null],
      ['a clock from a member that is not the owner', report({ t: 1 }), `{"s":"${h}","vx":"0.5","vy":"-1","px":"1E-05","py":"3"}`],
    ];
    for (const [name, payload, record] of cases) {
      const expected = record && `{"data":[${record}]}`;
      assert.equal(await relayed(server, owner, hostile, payload), expected, name);
    }
    // a ball record from a member that is not the owner is never relayed, the owner's is, bounded
    assert.equal(await relayed(server, owner, hostile, report({}, { px: '11.5', vx: '5' })),
      `{"data":[{"s":"${h}","vx":"0.5","vy":"-1","px":"1E-05","py":"3"}]}`);
    assert.equal(await relayed(server, owner, owner, report({ t: 9999 }, { vx: '3e38', px: '40', py: '-1e-50' })),
      `{"data":[{"s":"${o}","vx":"0.5","vy":"-1","px":"1E-05","py":"3","t":30},{"s":"ball","vx":"20","vy":"0","px":"11.8","py":"0"}]}`);
    closeAll(players);
  });
});

describe('hostile kicks', () => {
  let server;
  before(async () => { server = await startServer(SETTINGS); });
  after(() => server.stop());

  test('a kick is relayed only within reach of the kicker\'s disc and of the ball, bounded', async () => {
    const players = await startMatch(server, 2);
    const [owner, hostile] = players; // the hostile member is blue, its disc on (2.2, -0.718)
    await allReady(players);
    await takeKickOff(players);
    // the owner's ball record puts the ball at (x, y), standing still
    const ballAt = async (x, y) => {
      owner.client.emit('gameData', report({}, { px: String(x), py: String(y) }));
      await wait(40);
    };
    const cases = [
      ['an honest kick', {}, KICK],
      ['3e38 as the ball\'s speed', { vx: '3e38', vy: '-3e38' }, { ...KICK, vx: '50', vy: '-50' }],
      ['1e-50 as the ball\'s speed', { vy: '1e-50' }, { ...KICK, vy: '0' }],
      ['3e38 as the kick vector', { sx: '3e38' }, null],
      ['NaN', { sx: 'NaN' }, null],
      ['1e39, beyond float range', { vx: '1e39' }, null],
      ['a ball far outside the pitch', { px: '3e38' }, null],
      ['a kick from across the pitch', { px: '-10', py: '0', sx: '-0.5', sy: '0' }, null],
      ['the ball put where it is not', { px: '3.2', py: '-0.718', sx: '1', sy: '0' }, null, -1.5],
    ];
    for (const [name, change, expected, ballX = 1.5] of cases) {
      await ballAt(ballX, -0.3);
      hostile.client.emit('throwBall', { ...KICK, ...change });
      await wait(60);
      const got = owner.client.queue.filter((e) => e.event === 'throwBall').map((e) => JSON.stringify(e.payload));
      owner.client.drain('throwBall');
      assert.deepEqual(got, expected ? [JSON.stringify(expected)] : [], name);
    }
    // a disc reported in front of the goal a moment ago has not got there: the server follows a disc at
    // 8 units a second at most, twice what one runs
    await ballAt(11.3, 0);
    hostile.client.emit('gameData', report({ px: '11', py: '0' }));
    hostile.client.emit('throwBall', { vx: '0', vy: '0', px: '11.6', py: '0', sx: '0.6', sy: '0' });
    await owner.client.none('throwBall', 100);
    closeAll(players);
  });
});

describe('the owner\'s messages and the server\'s clock', () => {
  let server;
  before(async () => { server = await startServer({ matchStartWait: 0.15, matchLength: 3, matchCountdown: 0.4, relayHz: 0.001 }); });
  after(() => server.stop());

  test('kicks, goals and the end only while the clock allows them', async () => {
    const players = await startMatch(server, 2);
    const [owner, other] = players;
    const goalReport = report({}, { px: '11.5' }); // the owner's ball in front of the right goal
    const nothing = async (event, what) => {
      await wait(60);
      assert.deepEqual(owner.client.queue.filter((e) => e.event === event), [], what);
    };
    other.client.emit('throwBall', KICK);
    owner.client.emit('gameData', goalReport);
    owner.client.emit('goal', { side: '0' });
    await nothing('throwBall', 'a kick before "allPlayerReady"');
    await nothing('goal', 'a goal before "allPlayerReady"');

    await allReady(players);
    other.client.emit('throwBall', KICK);
    other.client.emit('disableLeftRight');
    await nothing('throwBall', 'a kick during the countdown');
    await nothing('disableLeftRight', 'a marker during the countdown');
    await wait(400);

    other.client.emit('gameData', goalReport);
    other.client.emit('goal', { side: '0' });
    await nothing('goal', 'a goal from a member that is not the owner');
    owner.client.emit('gameData', report({}, { px: '0' }));
    owner.client.emit('goal', { side: '0' });
    await nothing('goal', 'a goal far from the ball');
    owner.client.emit('goalFinish');
    await nothing('goalFinish', 'a goal finished that was never scored');
    owner.client.emit('timeUp', { status: '3', redGoal: '0', blueGoal: '0' });
    await nothing('timeUp', 'an early "timeUp"');
    await takeKickOff(players);
    other.client.emit('throwBall', KICK);
    assert.equal(JSON.stringify(await owner.client.next('throwBall')), JSON.stringify(KICK), 'play is on');

    await wait(2500); // the 3 s of the match are over
    for (const status of ['0', '7', '-3']) owner.client.emit('timeUp', { status, redGoal: '0', blueGoal: '0' });
    other.client.emit('timeUp', { status: '3', redGoal: '0', blueGoal: '5' });
    await nothing('timeUp', 'status 0, other statuses and a "timeUp" from a member that is not the owner');
    owner.client.emit('timeUp', { status: '3', redGoal: '0', blueGoal: '0' });
    assert.equal(JSON.stringify(await other.client.next('timeUp')), '{"data":{"status":"3","redGoal":"0","blueGoal":"0"}}');
    const m = server.db.prepare('SELECT * FROM matches ORDER BY id DESC LIMIT 1').get();
    assert.deepEqual([m.red_goals, m.blue_goals, m.reason], [0, 0, 'timeUp']);
    closeAll(players);
  });
});

describe('a member that floods the match', () => {
  let server;
  before(async () => { server = await startServer(SETTINGS); });
  after(() => server.stop());

  test('gets a few of each event through, and one log line for each', async () => {
    const players = await startMatch(server, 2);
    const [owner, hostile] = players;
    await allReady(players);
    await takeKickOff(players);
    const started = Date.now();
    for (let i = 0; i < 50; i++) {
      hostile.client.emit('playerReady', { r: hostile.room.n });
      hostile.client.emit('throwBallPass', KICK);
      hostile.client.emit('disableLeftRight');
    }
    await wait(300);
    const seconds = (Date.now() - started) / 1000;
    // the burst of each limit at once (less the "playerReady" of the start), then its rate meanwhile
    for (const [event, rate, burst] of [['playerReady', 1, 2], ['throwBallPass', 10, 10]]) {
      const count = owner.client.queue.filter((e) => e.event === event).length;
      assert.ok(count >= burst && count <= burst + Math.ceil(rate * seconds), `${count} "${event}" in ${seconds} s`);
    }
    // with the kick-off taken there is none to end: not one is relayed; past the rate they cost one line
    assert.equal(owner.client.queue.filter((e) => e.event === 'disableLeftRight').length, 0);
    for (const event of ['playerReady', 'throwBallPass', 'disableLeftRight']) {
      const lines = server.logLines.filter((l) => l.includes(`"${event}" from ${hostile.client.id} dropped`));
      assert.equal(lines.length, 1, event);
    }
    for (const event of ['playerReady', 'throwBallPass']) {
      assert.ok(server.logLines.some((l) => l.includes(`"${event}" from ${hostile.client.id} dropped: more than its rate`)), event);
    }
    // the owner's own events are not held up by it
    hostile.client.drain('playerReady');
    owner.client.emit('playerReady', { r: owner.room.n });
    await hostile.client.next('playerReady');
    closeAll(players);
  });
});

describe('kick-offs', () => {
  let server;
  before(async () => { server = await startServer({ ...SETTINGS, kickOffWait: 0.4 }); });
  after(() => server.stop());

  // Honest kicks from each side's first kick-off place, the ball just in front of the disc.
  const KICKS = { red: { ...KICK, px: '-1.5', sx: '0.7' }, blue: KICK };
  const ballAt = async (owner, px) => {
    owner.client.emit('gameData', report({}, { px, py: '-0.3' }));
    await wait(40);
  };
  const EVENTS = ['throwBall', 'disableLeftRight'];
  // What `p` received of EVENTS since the last look; every member's queue is emptied of them.
  let members = [];
  const relayedTo = async (p) => {
    await wait(80);
    const got = p.client.queue.filter((e) => EVENTS.includes(e.event)).map((e) => e.event);
    for (const m of members) m.client.drain(...EVENTS);
    return got;
  };

  test('belong to red at the start and to the side that conceded after a goal', async () => {
    const players = await startMatch(server, 2);
    const [red, blue] = players;
    members = players;
    await allReady(players);
    // red's kick-off: blue can neither kick nor end it
    await ballAt(red, KICKS.blue.px);
    blue.client.emit('throwBall', KICKS.blue);
    blue.client.emit('disableLeftRight');
    assert.deepEqual(await relayedTo(red), [], 'blue at red\'s kick-off');
    assert.ok(server.logLines.some((l) => l.includes(`"throwBall" from ${blue.client.id} dropped: the kick-off belongs to red`)));
    red.client.emit('disableLeftRight');
    assert.deepEqual(await relayedTo(blue), ['disableLeftRight'], 'red takes it');
    red.client.emit('disableLeftRight');
    assert.deepEqual(await relayedTo(blue), [], 'none is pending any more');
    blue.client.emit('throwBall', KICKS.blue);
    assert.deepEqual(await relayedTo(red), ['throwBall'], 'blue plays on');

    // red scores: blue kicks off, and a kick of blue's with no marker ended first ends it on the way
    red.client.emit('gameData', report({}, { px: '11.5', py: '0' }));
    red.client.emit('goal', { side: '0' });
    await red.client.next('goal');
    red.client.emit('goalFinish');
    await blue.client.next('goalFinish');
    await ballAt(red, KICKS.red.px);
    red.client.emit('throwBall', KICKS.red);
    red.client.emit('disableLeftRight');
    assert.deepEqual(await relayedTo(blue), [], 'red at blue\'s kick-off');
    await ballAt(red, KICKS.blue.px);
    blue.client.emit('throwBall', KICKS.blue);
    assert.deepEqual(await relayedTo(red), ['disableLeftRight', 'throwBall'], 'blue kicks off');
    closeAll(players);
  });

  test('a side that does not take its kick-off has it ended by the server', async () => {
    const players = await startMatch(server, 2);
    const [red, blue] = players;
    members = players;
    await allReady(players);
    await wait(200);
    assert.deepEqual(await relayedTo(blue), [], 'within the wait');
    await wait(250);
    assert.deepEqual(await relayedTo(blue), ['disableLeftRight'], 'past the wait');
    assert.ok(server.logLines.some((l) => l.includes("red's kick-off taken, not in 0.4 s, so the server ended it")));
    await ballAt(red, KICKS.blue.px);
    blue.client.emit('throwBall', KICKS.blue);
    assert.deepEqual(await relayedTo(red), ['throwBall']);
    closeAll(players);
  });
});
