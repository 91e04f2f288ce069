'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, signedIn, hangUp, wait, befriend } = require('./helpers');
const { TEXT: COMMON } = require('../src/common');
const { TEXT } = require('../src/invitations');

const json = (payload) => JSON.stringify(payload);
const entryText = (player) => `{"id":"${player.client.id}","u":"${player.user.u}","d":"0","lm":"","tn":""}`;

// The requests as the client builds them: every value of "matchInvite" a string, "myID" of the
// acceptance a number.
const invitation = (from, to, rname) => ({
  userID: String(to.user.id), name: to.user.u, myID: String(from.user.id), myName: from.user.u, rname,
});
const acceptance = (by, from, rname) => ({
  fID: String(from.user.id), fName: from.user.u, rname, discID: '0', lastMatches: '', username: by.user.u,
  myID: by.user.id, tn: '',
});

// Sends a request that must be refused; resolves with the notification's "msg".
async function refused(player, event, payload) {
  player.client.emit(event, payload);
  return (await player.client.next('notification')).msg;
}

let serial = 0;
const player = (server, base) => signedIn(server, `${base}${++serial}`);

// `host` invites `guest` (who accepts) and joins the special room; resolves with its name.
async function gather(host, guest, rname = '') {
  host.client.emit('matchInvite', invitation(host, guest, rname));
  await guest.client.next('matchInvite');
  guest.client.emit('matchInviteAccept', acceptance(guest, host, rname));
  await guest.client.next('roomFound');
  const { r } = await host.client.next('matchInviteAccepted');
  host.client.emit('matchFind', { myID: host.user.id, room: r });
  await host.client.next('roomFound');
  return r;
}

describe('match invitations, rooms that wait a minute before a match', () => {
  let server;
  before(async () => { server = await startServer({ matchStartWait: 60 }); });
  after(() => server.stop());

  test('invite, accept, join: one special room on the inviter side, owned by the inviter, whose search brings opponents', async () => {
    const [a, b, c, d, e] = await Promise.all(['davetA', 'davetB', 'davetC', 'yabanciD', 'yabanciE'].map((n) => player(server, n)));
    await befriend(a, b);
    await befriend(a, c);

    a.client.emit('matchInvite', invitation(a, b, ''));
    assert.equal(json(await b.client.next('matchInvite')), `{"id":${a.user.id},"name":"${a.user.u}","rname":""}`);
    b.client.emit('matchInviteAccept', acceptance(b, a, ''));
    const found = await b.client.next('roomFound');
    const n = found.room.n;
    // until the inviter comes the friend is its only member, and owns it
    assert.equal(json(found), `{"room":{"n":"${n}","o":"${b.client.id}","s":"waiting","h":1,"red":[${entryText(b)}],"blue":[]},"team":"red"}`);
    assert.equal(json(await a.client.next('matchInviteAccepted')), `{"r":"${n}"}`);

    a.client.emit('matchFind', { discID: '0', lastMatches: '', username: a.user.u, myID: a.user.id, tn: '', room: n });
    const joined = await a.client.next('roomFound');
    assert.equal(json(joined), `{"room":{"n":"${n}","o":"${a.client.id}","s":"waiting","h":1,"red":[${entryText(b)},${entryText(a)}],"blue":[]},"team":"red"}`);
    assert.equal((await b.client.next('roomUpdate')).room.o, a.client.id, 'the inviter owns the room');

    // A second friend is invited into the room itself; the inviter's own "matchFind" is answered again.
    a.client.emit('matchInvite', invitation(a, c, n));
    assert.equal((await c.client.next('matchInvite')).rname, n);
    c.client.emit('matchInviteAccept', acceptance(c, a, n));
    assert.equal((await c.client.next('roomFound')).team, 'red');
    assert.equal((await a.client.next('matchInviteAccepted')).r, n);
    await a.client.next('roomUpdate');
    a.client.emit('matchFind', { myID: a.user.id, room: n });
    assert.deepEqual((await a.client.next('roomFound')).room.red.map((p) => p.u), [b.user.u, a.user.u, c.user.u]);

    // A stranger searching alone before the owner searches waits in a public room; the owner's search
    // brings him over, and later searchers come to this room too.
    d.client.emit('matchFind', { myID: d.user.id });
    assert.notEqual((await d.client.next('roomFound')).room.n, n);
    assert.equal(await refused(b, 'matchFind', { myID: b.user.id }), COMMON.alreadyInRoom, 'only the owner searches');
    a.client.emit('matchFind', { myID: a.user.id });
    assert.equal((await d.client.next('roomLeave')).username, d.client.id);
    const moved = await d.client.next('roomFound');
    assert.deepEqual([moved.room.n, moved.team], [n, 'blue']);
    e.client.emit('matchFind', { myID: e.user.id });
    const last = await e.client.next('roomFound');
    assert.deepEqual([last.room.n, last.team], [n, 'blue']);
    assert.deepEqual(last.room.blue.map((p) => p.u), [d.user.u, e.user.u]);
    for (const p of [a, b, c, d, e]) p.client.close();
  });

  test('refused invitations: a stranger, offline, in a room, another room, a public search, a full side, no ticket, bad payloads', async () => {
    const [a, b, c, d, f, g, stranger] = await Promise.all(['redA', 'redB', 'redC', 'redD', 'redF', 'redG', 'redX']
      .map((n) => player(server, n)));
    for (const friend of [b, c, d, f, g]) await befriend(a, friend);

    assert.equal(await refused(a, 'matchInvite', invitation(a, stranger, '')), TEXT.notFriends);
    assert.equal(await refused(a, 'matchInvite', { ...invitation(a, b, ''), userID: '999999' }), TEXT.notFriends);
    assert.equal(await refused(a, 'matchInvite', invitation(a, a, '')), TEXT.notFriends);
    for (const bad of [{ ...invitation(a, b, ''), rname: undefined }, { ...invitation(a, b, ''), rname: 7 },
      { ...invitation(a, b, ''), userID: 'veli' }, { ...invitation(a, b, ''), userID: null }]) {
      assert.equal(await refused(a, 'matchInvite', bad), TEXT.badInvitation, json(bad));
    }
    // another user's "myID" (here: the friend's own) is dropped without an answer
    a.client.emit('matchInvite', { ...invitation(a, b, ''), myID: String(b.user.id) });
    await b.client.none('matchInvite');
    await a.client.none('notification');

    await hangUp(server, g.client);
    assert.equal(await refused(a, 'matchInvite', invitation(a, g, '')), 'userOffline');
    f.client.emit('matchFind', { myID: f.user.id });
    await f.client.next('roomFound');
    assert.equal(await refused(a, 'matchInvite', invitation(a, f, '')), 'inGame', 'a friend waiting in a room');
    assert.equal(await refused(a, 'matchInvite', invitation(a, b, 'room999')), COMMON.roomNotFound, 'a room he is not in');

    const n = await gather(a, b);
    assert.equal(await refused(a, 'matchInvite', invitation(a, b, n)), TEXT.alreadyInYourRoom);
    assert.equal(await refused(a, 'matchInvite', invitation(a, c, '')), COMMON.roomNotFound, 'the room he is in, not ""');
    await gather(a, c, n);
    assert.equal(await refused(a, 'matchInvite', invitation(a, d, n)), TEXT.roomFull, 'three on his side');
    a.client.emit('roomLeave');
    await a.client.next('roomLeave');

    // from a public search nobody can be invited
    a.client.emit('matchFind', { myID: a.user.id });
    const publicRoom = (await a.client.next('roomFound')).room.n;
    assert.equal(await refused(a, 'matchInvite', invitation(a, d, publicRoom)), TEXT.searchRunning);
    a.client.emit('roomLeave');
    await a.client.next('roomLeave');

    server.db.prepare('UPDATE users SET tickets = 0 WHERE id = ?').run(a.user.id);
    assert.equal(await refused(a, 'matchInvite', invitation(a, d, '')), COMMON.notEnoughTickets);
    for (const p of [a, b, c, d, f, stranger]) p.client.close();
  });

  test('refused acceptances: never sent, used up, a spoofed "myID", the inviter gone, a stale or full room, bad payloads', async () => {
    const [a, b, c, d, e] = await Promise.all(['kabulA', 'kabulB', 'kabulC', 'kabulD', 'kabulE'].map((n) => player(server, n)));
    for (const friend of [b, c, d, e]) await befriend(a, friend);

    assert.equal(await refused(b, 'matchInviteAccept', acceptance(b, a, '')), TEXT.invitationNotFound, 'never sent');
    assert.equal(await refused(b, 'matchInviteAccept', { ...acceptance(b, a, ''), rname: undefined }), TEXT.badInvitation);
    assert.equal(await refused(b, 'matchInviteAccept', { ...acceptance(b, a, ''), fID: null }), TEXT.badInvitation);

    // an acceptance in someone else's name is dropped and leaves the invitation waiting
    a.client.emit('matchInvite', invitation(a, b, ''));
    await b.client.next('matchInvite');
    b.client.emit('matchInviteAccept', { ...acceptance(b, a, ''), myID: c.user.id });
    await b.client.none('roomFound');
    await b.client.none('notification');
    c.client.emit('matchInviteAccept', acceptance(c, a, ''));
    assert.equal((await c.client.next('notification')).msg, TEXT.invitationNotFound, 'invited was b, not c');

    // b's invitation still waits: accepted, and a joins the room it made
    b.client.emit('matchInviteAccept', acceptance(b, a, ''));
    await b.client.next('roomFound');
    const { r: n } = await a.client.next('matchInviteAccepted');
    a.client.emit('matchFind', { myID: a.user.id, room: n });
    await a.client.next('roomFound');
    assert.equal(await refused(b, 'matchInviteAccept', acceptance(b, a, '')), TEXT.invitationNotFound, 'used up');

    // the inviter left the room he invited into: the room is stale
    a.client.emit('matchInvite', invitation(a, c, n));
    await c.client.next('matchInvite');
    a.client.emit('matchInvite', invitation(a, d, n));
    await d.client.next('matchInvite');
    a.client.emit('matchInvite', invitation(a, e, n));
    await e.client.next('matchInvite');
    d.client.emit('matchInviteAccept', acceptance(d, a, n));
    await d.client.next('roomFound');
    e.client.emit('matchInviteAccept', acceptance(e, a, n));
    assert.equal((await e.client.next('notification')).msg, TEXT.roomFull, 'a, b and d fill the side');
    a.client.emit('roomLeave');
    await a.client.next('roomLeave');
    c.client.emit('matchInviteAccept', acceptance(c, a, n));
    assert.equal((await c.client.next('notification')).msg, COMMON.roomNotFound);

    // the inviter is gone
    a.client.emit('matchInvite', invitation(a, c, ''));
    await c.client.next('matchInvite');
    await hangUp(server, a.client);
    assert.equal(await refused(c, 'matchInviteAccept', acceptance(c, a, '')), 'offline');
    for (const p of [b, c, d, e]) p.client.close();
  });

  test('a special room is joined by name only by its inviter', async () => {
    const [a, b, x] = await Promise.all(['adA', 'adB', 'adX'].map((name) => player(server, name)));
    await befriend(a, b);
    const n = await gather(a, b);
    assert.equal(await refused(x, 'matchFind', { myID: x.user.id, room: n }), COMMON.roomNotFound);
    assert.equal(await refused(x, 'matchFind', { myID: x.user.id, room: 'room-does-not-exist' }), COMMON.roomNotFound);
    // strangers who search are not put into a special room before its owner searches
    x.client.emit('matchFind', { myID: x.user.id });
    assert.notEqual((await x.client.next('roomFound')).room.n, n);
    for (const p of [a, b, x]) p.client.close();
  });
});

describe('match invitations on a moving clock', () => {
  let server;
  let now = Date.now();
  before(async () => { server = await startServer({ inviteRepeatSeconds: 10, inviteLifetime: 300 }, { clock: () => now }); });
  after(() => server.stop());

  test('repeated invitations to one friend are held back for a while, and an invitation lasts five minutes', async () => {
    const [a, b, c] = await Promise.all(['sikA', 'sikB', 'sikC'].map((n) => player(server, n)));
    await befriend(a, b);
    await befriend(a, c);
    a.client.emit('matchInvite', invitation(a, b, ''));
    await b.client.next('matchInvite');
    now += 9000;
    assert.equal(await refused(a, 'matchInvite', invitation(a, b, '')), TEXT.tooSoon);
    a.client.emit('matchInvite', invitation(a, c, '')); // another friend is not held back
    await c.client.next('matchInvite');
    now += 1000;
    a.client.emit('matchInvite', invitation(a, b, ''));
    await b.client.next('matchInvite');
    await b.client.none('matchInvite');

    now += 300000;
    assert.equal(await refused(b, 'matchInviteAccept', acceptance(b, a, '')), TEXT.invitationNotFound, 'too old');
    for (const p of [a, b, c]) p.client.close();
  });
});

describe('match invitations, matches that start at once', () => {
  let server;
  before(async () => { server = await startServer({ matchStartWait: 0.2, inviteJoinWait: 0.3 }); });
  after(() => server.stop());

  test('the owner searches and a stranger searches: the match starts with the friends on one side', async () => {
    const [a, b, c] = await Promise.all(['macA', 'macB', 'macC'].map((n) => player(server, n)));
    await befriend(a, b);
    const n = await gather(a, b);
    a.client.emit('matchFind', { myID: a.user.id });
    await a.client.none('roomUpdate', 400); // no opponent yet: no start
    c.client.emit('matchFind', { myID: c.user.id });
    assert.equal((await c.client.next('roomFound')).room.n, n);
    let room;
    do ({ room } = await a.client.next('roomUpdate')); while (room.s !== 'passive');
    assert.deepEqual([room.red.map((p) => p.u), room.blue.map((p) => p.u)], [[b.user.u, a.user.u], [c.user.u]]);
    assert.equal((await b.client.next('updateCoinAndTicket')).ti, 9);

    // friends in a match: invitations to them and acceptances of theirs are refused
    const d = await player(server, 'macD');
    await befriend(d, a);
    assert.equal(await refused(d, 'matchInvite', invitation(d, a, '')), 'inGame');
    for (const p of [a, b, c, d]) p.client.close();
  });

  test('an acceptance after the inviter entered a match is refused', async () => {
    const [a, b, x] = await Promise.all(['sonA', 'sonB', 'sonX'].map((n) => player(server, n)));
    await befriend(a, b);
    a.client.emit('matchInvite', invitation(a, b, ''));
    await b.client.next('matchInvite');
    a.client.emit('matchFind', { myID: a.user.id });
    x.client.emit('matchFind', { myID: x.user.id });
    let room;
    do ({ room } = await a.client.next('roomUpdate')); while (room.s !== 'passive');
    assert.equal(await refused(b, 'matchInviteAccept', acceptance(b, a, '')), 'userInGameOrOffline');
    for (const p of [a, b, x]) p.client.close();
  });

  test('an inviter who does not come: the room is closed and the friend told', async () => {
    const [a, b] = await Promise.all(['gelA', 'gelB'].map((n) => player(server, n)));
    await befriend(a, b);
    a.client.emit('matchInvite', invitation(a, b, ''));
    await b.client.next('matchInvite');
    b.client.emit('matchInviteAccept', acceptance(b, a, ''));
    const { room } = await b.client.next('roomFound');
    await a.client.next('matchInviteAccepted'); // a's lobby was closed: he does not come
    assert.equal((await b.client.next('notification', 2000)).msg, TEXT.hostDidNotCome);
    assert.equal((await b.client.next('roomLeave')).username, b.client.id);
    await wait(50);
    assert.equal(server.rooms.has(room.n), false);
    assert.equal(await refused(a, 'matchFind', { myID: a.user.id, room: room.n }), COMMON.roomNotFound);
    for (const p of [a, b]) p.client.close();
  });
});
