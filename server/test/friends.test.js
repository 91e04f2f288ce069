'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, connect, signedIn, hangUp, befriend } = require('./helpers');
const { TEXT } = require('../src/common');
const { SQL, FRIEND_LIMIT } = require('../src/friends');

const json = (payload) => JSON.stringify(payload);

// Signs `name` in on a new connection (password "secret"); resolves with the client and both lists.
async function signInAgain(server, name) {
  const client = await connect(server);
  client.emit('signin', { type: 0, username: name, password: 'secret' });
  const { data: user } = await client.next('signin');
  const waiting = (await client.next('waitingFriends')).data;
  const accepted = (await client.next('acceptedFriends')).data;
  return { client, user, waiting, accepted };
}

// The entry of a new account with no team, as "acceptedFriends" and "friendAccepted" carry it.
const entryText = (user, status) => `{"id":${user.id},"n":"${user.u}","t":"-1","ti":-1,"l":25,"tl":-1,"s":${status}}`;

describe('friendships', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  test('the life cycle between two users, with every refusal on the way', async () => {
    const a = await signedIn(server, 'arkadasA');
    let b = await signedIn(server, 'arkadasB');
    const ask = (client, username, myID) => client.request('friendRequest', { username, myUsername: 'x', myID });

    assert.equal(await ask(a.client, 'ARKADASa', a.user.id), 'userNotFound', 'a request to oneself');
    assert.equal(await ask(a.client, 'kimseYok', a.user.id), 'usernameNotFound');
    assert.equal(await ask(a.client, ' arkadasb', a.user.id), 'friendInvitationSent', 'the name as sign-in finds it');
    assert.equal(json(await b.client.next('friendRequest')), `{"id":${a.user.id},"name":"arkadasA"}`);
    assert.equal(await ask(a.client, 'arkadasB', a.user.id), 'alreadySentRequest');
    assert.equal(await ask(b.client, 'arkadasA', b.user.id), TEXT.friendRequestWaitingForYou);
    // only the recipient answers: the sender cannot accept or decline its own request
    assert.equal(await a.client.request('friendAccepted', { friendID: String(b.user.id), myID: a.user.id }),
      TEXT.friendRequestNotFound);
    assert.equal(await a.client.request('friendDeclined', { friendID: String(b.user.id), myID: a.user.id }),
      TEXT.friendRequestNotFound);

    // a request waits for a recipient who signs in later
    await hangUp(server, b.client);
    b = await signInAgain(server, 'arkadasB');
    assert.equal(json(b.waiting), `[{"id":${a.user.id},"name":"arkadasA"}]`);
    assert.equal(json(b.accepted), '[]');

    b.client.emit('friendAccepted', { friendID: String(a.user.id), myID: b.user.id });
    assert.equal(json(await b.client.next('friendAccepted')), `{"data":${entryText(a.user, 1)}}`);
    assert.equal(json(await a.client.next('friendAccepted')), `{"data":${entryText(b.user, 1)}}`);
    assert.equal(await b.client.request('friendAccepted', { friendID: String(a.user.id), myID: b.user.id }), 'alreadyAccepted');
    assert.equal(await ask(a.client, 'arkadasB', a.user.id), 'alreadyFriends');

    // the profile: public keys only, in their order; no team, so no team keys
    b.client.emit('userInfo', { userID: String(a.user.id) });
    assert.equal(json(await b.client.next('userInfo')),
      `{"data":{"id":${a.user.id},"u":"arkadasA","ns":"Name arkadasA","c":"TR","l":25,"lm":"","wi":0,"lo":0,"wr":0,"ti":-1,"g":0,"dr":0,"lp":0}}`);
    assert.equal(await b.client.request('userInfo', { userID: '999999' }), 'userNotFound');

    // either side removes; both are told, and a new sign-in has no list left
    a.client.emit('friendRemove', { id: String(b.user.id), myID: a.user.id, name: 'arkadasB' });
    assert.equal(json(await a.client.next('friendRemove')), `{"id":${b.user.id}}`);
    assert.equal(json(await b.client.next('friendRemove')), `{"id":${a.user.id}}`);
    await hangUp(server, b.client);
    b = await signInAgain(server, 'arkadasB');
    assert.deepEqual([b.waiting, b.accepted], [[], []]);
    a.client.close();
    b.client.close();
  });

  test('a declined request can be told apart from a missing one and is not sent again at once', async () => {
    const a = await signedIn(server, 'redA');
    const c = await signedIn(server, 'redC');
    await c.client.request('friendRequest', { username: 'redA', myID: c.user.id });
    await a.client.next('friendRequest');
    a.client.emit('friendDeclined', { friendID: String(c.user.id), myID: a.user.id });
    assert.equal(json(await a.client.next('friendDeclined')), `{"id":${c.user.id}}`);
    for (const event of ['friendDeclined', 'friendAccepted']) {
      assert.equal(await a.client.request(event, { friendID: String(c.user.id), myID: a.user.id }), 'alreadyDeclined');
    }
    await c.client.none('friendDeclined'); // the sender is not told
    assert.equal(await c.client.request('friendRequest', { username: 'redA', myID: c.user.id }), TEXT.declinedWait);
    await a.client.none('friendRequest');
    a.client.close();
    c.client.close();
  });

  test('statuses follow sign-in, sign-out, a match and a disconnect', async () => {
    const a = await signedIn(server, 'durumA');
    let b = await signedIn(server, 'durumB');
    await befriend(a, b);
    const update = async () => json(await a.client.next('friendUpdate'));

    b.client.emit('signout', { myID: b.user.id });
    await b.client.next('signout');
    assert.equal(await update(), `{"id":${b.user.id},"status":0}`);
    b.client.emit('signin', { type: 0, username: 'durumB', password: 'secret' });
    await b.client.next('signin');
    assert.equal(await update(), `{"id":${b.user.id},"status":1}`);
    // A's list, when A signs in again, shows B online
    await hangUp(server, a.client);
    assert.equal(await b.client.next('friendUpdate').then(json), `{"id":${a.user.id},"status":0}`);
    const again = await signInAgain(server, 'durumA');
    assert.equal(json(again.accepted), `[${entryText(b.user, 1)}]`);
    assert.equal(await b.client.next('friendUpdate').then(json), `{"id":${a.user.id},"status":1}`);
    a.client = again.client;

    // a match between B and a stranger starts at once (no start wait in the tests)
    const rival = await signedIn(server, 'durumRakip');
    b.client.emit('matchFind', {});
    rival.client.emit('matchFind', {});
    assert.equal(await update(), `{"id":${b.user.id},"status":2}`);
    b.client.emit('roomLeave');
    assert.equal(await update(), `{"id":${b.user.id},"status":1}`, 'leaving the match');
    await hangUp(server, b.client);
    assert.equal(await update(), `{"id":${b.user.id},"status":0}`);
    await a.client.none('friendUpdate');
    rival.client.close();
    a.client.close();
  });

  test('"myID" and "myUsername" never make a request act for someone else', async () => {
    const a = await signedIn(server, 'hileA');
    const b = await signedIn(server, 'hileB');
    const victim = await signedIn(server, 'hileKurban');
    // naming another user as "myID" drops the request: nothing reaches its target
    a.client.emit('friendRequest', { username: 'hileB', myUsername: 'hileKurban', myID: victim.user.id });
    await b.client.none('friendRequest');
    // without "myID", a false "myUsername" still sends the request as the session's user
    assert.equal(await a.client.request('friendRequest', { username: 'hileB', myUsername: 'hileKurban' }),
      'friendInvitationSent');
    assert.equal(json(await b.client.next('friendRequest')), `{"id":${a.user.id},"name":"hileA"}`);

    await befriend(victim, b);
    a.client.emit('friendRemove', { id: String(b.user.id), myID: victim.user.id, name: 'hileB' });
    a.client.emit('friendAccepted', { friendID: String(b.user.id), myID: b.user.id });
    await b.client.none('friendRemove');
    await a.client.none('friendAccepted');
    assert.ok(server.db.prepare(SQL.areFriends).get(victim.user.id, b.user.id), 'the friendship stands');
    for (const c of [a, b, victim]) c.client.close();
  });

  test(`at most ${FRIEND_LIMIT} friends: requests and answers past it are refused on either side`, async () => {
    const full = await signedIn(server, 'doluA');
    const other = await signedIn(server, 'doluB');
    // the friends are made in the database: the limit is what this test is about
    const insertUser = server.db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname,
        country, password_hash, coins, tickets, created_at) VALUES (?, ?, ?, ?, 'Dolu', 'TR', 'x', 0, 0, 0)`);
    const addFriend = server.db.prepare(SQL.addFriend);
    for (let i = 0; i < FRIEND_LIMIT; i++) {
      const id = Number(insertUser.run(`dolu${i}`, `dolu${i}`, `d${i}@x`, `d${i}@x`).lastInsertRowid);
      addFriend.run(full.user.id, id, i);
      addFriend.run(id, full.user.id, i);
    }
    assert.equal(await full.client.request('friendRequest', { username: 'doluB' }), TEXT.friendLimit);
    assert.equal(await other.client.request('friendRequest', { username: 'doluA' }), TEXT.theirFriendLimit);

    // a request made before the list filled up cannot be accepted past the limit either
    server.db.prepare(SQL.putRequest).run(other.user.id, full.user.id, Date.now());
    assert.equal(await full.client.request('friendAccepted', { friendID: String(other.user.id) }), TEXT.friendLimit);
    await hangUp(server, full.client);
    const again = await signInAgain(server, 'doluA');
    assert.equal(again.accepted.length, FRIEND_LIMIT);
    assert.deepEqual(again.accepted.map((e) => e.n).slice(0, 2), ['dolu0', 'dolu1'], 'in the order they became friends');
    assert.equal(json(again.waiting), `[{"id":${other.user.id},"name":"doluB"}]`);
    again.client.close();
    other.client.close();
  });

  test('malformed requests are answered with a notification and change nothing', async () => {
    const a = await signedIn(server, 'bozukA');
    const cases = [
      ['friendRequest', {}], ['friendRequest', { username: 7 }], ['friendRequest', 'arkadas'],
      ['friendAccepted', { friendID: 'abc' }], ['friendAccepted', { friendID: null }], ['friendAccepted', []],
      ['friendDeclined', { friendID: { id: 1 } }], ['friendDeclined', undefined],
      ['friendRemove', { id: '1e9999' }], ['friendRemove', { id: 1, name: 5 }],
      ['userInfo', { userID: true }], ['userInfo', 42],
    ];
    for (const [event, payload] of cases) {
      a.client.emit(event, payload);
      const { msg } = await a.client.next('notification');
      assert.equal(typeof msg, 'string', `${event} ${json(payload)}`);
    }
    assert.deepEqual(server.logLines.filter((l) => l.includes('failed')), [], 'no handler threw');
    const signedOut = await connect(server);
    assert.equal(await signedOut.request('friendRequest', { username: 'bozukA' }), 'pleaseLogin');
    assert.equal(await signedOut.request('userInfo', { userID: String(a.user.id) }), 'pleaseLogin');
    assert.equal(server.db.prepare('SELECT COUNT(*) AS n FROM friend_requests WHERE to_id = ?').get(a.user.id).n, 0);
    a.client.close();
    signedOut.close();
  });

  test('a profile with a team carries the team keys', async () => {
    const a = await signedIn(server, 'takimli');
    const teamId = Number(server.db.prepare(`INSERT INTO teams (name, name_key, icon, owner_id, wins, losses,
        last_matches, created_at) VALUES ('Kartallar', 'kartallar', 4, ?, 3, 1, 'w,w,l,', 0)`).run(a.user.id).lastInsertRowid);
    server.db.prepare(`UPDATE users SET team_id = ?, wins = 2, losses = 1, draws = 1, games = 4, league_points = 6,
        last_matches = ? WHERE id = ?`).run(teamId, 'w,l,d,w,', a.user.id);
    a.client.emit('userInfo', { userID: String(a.user.id) });
    assert.equal(json((await a.client.next('userInfo')).data),
      `{"id":${a.user.id},"u":"takimli","ns":"Name takimli","c":"TR","l":25,"lm":"w,l,d,w,","wi":2,"lo":1,"wr":50,` +
      '"ti":4,"tn":"Kartallar","tlm":"w,w,l,","tw":3,"tlo":1,"twr":75,"g":4,"dr":1,"lp":6}');
    a.client.close();
  });
});

test('every friend query reads through an index, never a whole table', async () => {
  const server = await startServer();
  try {
    const plans = [];
    for (const [name, sql] of Object.entries(SQL)) {
      const params = (sql.match(/\?/g) ?? []).map(() => 1);
      const plan = server.db.prepare(`EXPLAIN QUERY PLAN ${sql}`).all(...params).map((r) => r.detail);
      if (sql.startsWith('INSERT')) continue; // reads nothing
      assert.ok(plan.length > 0, name);
      assert.ok(plan.every((step) => !/^SCAN /.test(step)), `${name}: ${plan.join('; ')}`);
      plans.push(`${name}: ${plan.join('; ')}`);
    }
    if (process.env.TEST_LOG) process.stderr.write(`${plans.join('\n')}\n`);
  } finally {
    await server.stop();
  }
});
