'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, connect, signedIn, wait } = require('./helpers');

const entryText = (client, name) => `{"id":"${client.id}","u":"${name}","d":"0","lm":"","tn":""}`;

// Signs in `count` fresh players and has each find a match in turn; resolves with them in join order.
async function joinPlayers(server, count, prefix) {
  const players = [];
  for (let i = 0; i < count; i++) {
    const name = `${prefix}${i + 1}`;
    const { client, user } = await signedIn(server, name);
    client.emit('matchFind', { discID: '7', lastMatches: 'w,w,w,', username: 'someoneElse', myID: user.id, tn: 'Fake FC' });
    const found = await client.next('roomFound');
    players.push({ client, user, name, found });
    for (const earlier of players.slice(0, -1)) await earlier.client.next('roomUpdate');
  }
  return players;
}

describe('rooms with a long start wait', () => {
  let server;
  before(async () => { server = await startServer({ matchStartWait: 60 }); });
  after(() => server.stop());

  test('players fill one room on balanced sides; a full room starts at once and charges a ticket', async () => {
    const players = await joinPlayers(server, 6, 'full');
    const [p1, p2] = players;
    const n = p1.found.room.n;
    // the first answer, exactly: the server's own name and disc, not what the request claimed
    assert.equal(JSON.stringify(p1.found),
      `{"room":{"n":"${n}","o":"${p1.client.id}","s":"waiting","h":0,"red":[${entryText(p1.client, 'full1')}],"blue":[]},"team":"red"}`);
    assert.equal(JSON.stringify(p2.found.room.blue), `[${entryText(p2.client, 'full2')}]`);
    assert.deepEqual(players.map((p) => p.found.team), ['red', 'blue', 'red', 'blue', 'red', 'blue']);
    assert.ok(players.every((p) => p.found.room.n === n && p.found.room.o === p1.client.id));
    for (const p of players) {
      assert.equal(JSON.stringify(await p.client.next('updateCoinAndTicket')), '{"co":1000,"ti":9}');
      const { room } = await p.client.next('roomUpdate');
      assert.equal(room.s, 'passive');
      assert.deepEqual([room.red.length, room.blue.length], [3, 3]);
      assert.ok(!('st' in room), 'a room that has started has no countdown');
    }
    assert.equal(server.db.prepare('SELECT tickets FROM users WHERE id = ?').get(p1.user.id).tickets, 9);

    // a started room takes no one: the next player opens a new room and owns it
    const [late] = await joinPlayers(server, 1, 'late');
    assert.notEqual(late.found.room.n, n);
    assert.equal(late.found.room.o, late.client.id);
    for (const p of [...players, late]) p.client.close();
  });

  test('leaving and disconnecting: the others are told, the owner is handed over, an empty room goes', async () => {
    const [p1, p2, p3] = await joinPlayers(server, 3, 'leave');
    const n = p1.found.room.n;
    p1.client.emit('roomLeave');
    for (const p of [p1, p2, p3]) {
      const left = await p.client.next('roomLeave');
      assert.equal(left.username, p1.client.id);
      assert.equal(left.room.length, 1);
      assert.equal(left.room[0].o, p2.client.id, 'the next member owns the room');
      assert.deepEqual(left.room[0].red.map((e) => e.u), ['leave3']);
    }
    const p2id = p2.client.id;
    p2.client.close(); // a disconnect is a departure too
    const left = await p3.client.next('roomLeave');
    assert.equal(JSON.stringify(left),
      `{"username":"${p2id}","room":[{"n":"${n}","o":"${p3.client.id}","s":"waiting","h":0,"red":[${entryText(p3.client, 'leave3')}],"blue":[]}]}`);
    p3.client.emit('roomLeave');
    assert.equal((await p3.client.next('roomLeave')).room[0].red.length, 0);
    // the room is gone: finding again opens a new one, and the one who left first may join again
    p3.client.emit('matchFind', {});
    const again = await p3.client.next('roomFound');
    assert.notEqual(again.room.n, n);
    p1.client.emit('matchFind', {});
    assert.equal((await p1.client.next('roomFound')).room.n, again.room.n);
    p1.client.close();
    p3.client.close();
  });

  test('a scheduled start is in the room record as "st", the seconds until then, and only while it is', async () => {
    const [p1] = await joinPlayers(server, 1, 'count');
    assert.ok(!('st' in p1.found.room), 'one side empty: no start is scheduled');
    const n = p1.found.room.n;
    const red = (names) => names.map(([c, u]) => entryText(c, u)).join(',');

    // the second join, on the other side, schedules the start: both hear of it, exactly
    const { client: c2 } = await signedIn(server, 'count2');
    c2.emit('matchFind', {});
    const found = await c2.next('roomFound');
    const record = `{"n":"${n}","o":"${p1.client.id}","s":"waiting","h":0,"red":[${red([[p1.client, 'count1']])}],` +
      `"blue":[${entryText(c2, 'count2')}],"st":60}`;
    assert.equal(JSON.stringify(found), `{"room":${record},"team":"blue"}`);
    assert.equal(JSON.stringify(await p1.client.next('roomUpdate')), `{"room":${record}}`);

    // a later join starts the wait again; a departure that leaves both sides filled keeps it going
    await wait(300);
    const { client: c3 } = await signedIn(server, 'count3');
    c3.emit('matchFind', {});
    assert.equal((await c3.next('roomFound')).room.st, 60);
    assert.equal((await p1.client.next('roomUpdate')).room.st, 60);
    await wait(300);
    c3.emit('roomLeave');
    const { st } = (await p1.client.next('roomLeave')).room[0];
    assert.ok(st > 59 && st < 60 && Math.round(st * 10) === st * 10, `${st}: tenths of a second, counting down`);

    // the other side empties: the start is off, and the record says so
    c2.emit('roomLeave');
    assert.equal(JSON.stringify((await p1.client.next('roomLeave')).room[0]),
      `{"n":"${n}","o":"${p1.client.id}","s":"waiting","h":0,"red":[${red([[p1.client, 'count1']])}],"blue":[]}`);
    for (const c of [p1.client, c2, c3]) c.close();
  });

  test('refusals: a second room, no tickets, not signed in, an invited room', async () => {
    const [p1] = await joinPlayers(server, 1, 'twice');
    p1.client.emit('matchFind', {});
    assert.equal((await p1.client.next('notification')).msg, 'ZATEN BİR ODADASINIZ');
    await p1.client.none('roomFound');

    const { client: poor, user } = await signedIn(server, 'poor');
    server.db.prepare('UPDATE users SET tickets = 0 WHERE id = ?').run(user.id);
    poor.emit('matchFind', { myID: user.id });
    assert.equal((await poor.next('notification')).msg, 'YETERSİZ BİLET');
    poor.emit('matchFind', { myID: user.id, room: 'room1' });
    assert.equal((await poor.next('notification')).msg, 'YETERSİZ BİLET');
    server.db.prepare('UPDATE users SET tickets = 1 WHERE id = ?').run(user.id);
    poor.emit('matchFind', { myID: user.id, room: 'room1' });
    assert.equal((await poor.next('notification')).msg, 'ODA BULUNAMADI');

    const stranger = await connect(server);
    stranger.emit('matchFind', {});
    assert.equal((await stranger.next('notification')).msg, 'pleaseLogin');
    for (const c of [p1.client, poor, stranger]) c.close();
  });
});

describe('rooms with a short start wait', () => {
  let server;
  before(async () => { server = await startServer({ matchStartWait: 0.3 }); });
  after(() => server.stop());

  test('a room with a player on each side starts once the wait since the last join has passed', async () => {
    const [p1] = await joinPlayers(server, 1, 'alone');
    await p1.client.none('roomUpdate', 500); // one side empty: no start
    const started = Date.now();
    const [p2] = await joinPlayers(server, 1, 'second');
    await p1.client.next('roomUpdate'); // p2 joined
    const { room } = await p1.client.next('roomUpdate');
    assert.equal(room.s, 'passive');
    assert.ok(Date.now() - started >= 250, `started after ${Date.now() - started} ms`);
    assert.equal((await p2.client.next('updateCoinAndTicket')).ti, 9);
    p1.client.close();
    p2.client.close();
  });

  test('the countdown stops when a side empties before the start', async () => {
    const [p1, p2] = await joinPlayers(server, 2, 'quit');
    p2.client.close();
    await p1.client.next('roomLeave');
    await wait(500);
    assert.equal(p1.client.queue.filter((e) => e.event === 'roomUpdate').length, 0);
    assert.equal(server.db.prepare('SELECT tickets FROM users WHERE id = ?').get(p1.user.id).tickets, 10);
    p1.client.close();
  });
});
