'use strict';
// Requests that cannot block an inbox: a declined sender waits before asking the same user or team
// again, and every sender has a daily cap of requests.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { startServer, connect, signedIn } = require('./helpers');
const { TEXT } = require('../src/common');
const { nameKey } = require('../src/names');

const DAY = 24 * 60 * 60 * 1000;

// An account made straight in the database with a remember-token, so that it signs in without a
// password hash; resolves with { client, user } once signed in.
async function quickAccount(server, name) {
  const id = Number(server.db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
      password_hash, coins, tickets, created_at) VALUES (?, ?, ?, ?, 'Atılacak Hesap', 'TR', 'x', 1000, 10, 0)`)
    .run(name, nameKey(name), `${name}@t.test`, `${name}@t.test`).lastInsertRowid);
  const token = crypto.randomBytes(16).toString('hex');
  server.db.prepare('INSERT INTO remember_tokens (user_id, token_hash, created_at, last_used_at) VALUES (?, ?, ?, ?)')
    .run(id, crypto.createHash('sha256').update(token).digest('hex'), Date.now(), 8.64e15);
  const client = await connect(server);
  client.emit('signin', { type: 0, username: name, password: token });
  const { data } = await client.next('signin');
  return { client, user: data };
}

describe('inboxes', () => {
  let server;
  let now = Date.UTC(2025, 5, 2, 9);
  before(async () => { server = await startServer({ friendRequestsPerDay: 1000, teamRequestsPerDay: 1000 }, { clock: () => now }); });
  after(() => server.stop());

  test('friend requests: declined throw-away senders cannot fill the inbox again, so the honest one gets in', async () => {
    const victim = await signedIn(server, 'hedef');
    const honest = await signedIn(server, 'durust');
    const flood = [];
    for (let i = 0; i < 100; i++) flood.push(await quickAccount(server, `atilacak${i}`));
    const ask = (who) => who.client.request('friendRequest', { username: 'hedef', myID: who.user.id });
    for (const f of flood) assert.equal(await ask(f), 'friendInvitationSent');
    assert.equal(await ask(honest), TEXT.theirRequestsFull);
    for (const f of flood) {
      victim.client.emit('friendDeclined', { friendID: String(f.user.id), myID: victim.user.id });
      await victim.client.next('friendDeclined');
    }
    for (const f of flood.slice(0, 10)) assert.equal(await ask(f), TEXT.declinedWait);
    assert.equal(await ask(honest), 'friendInvitationSent');
    now += DAY + 1000; // the wait is a day
    assert.equal(await ask(flood[0]), 'friendInvitationSent');
    for (const c of [victim, honest, ...flood]) c.client.close();
  });

  test('team join requests: the same with a team\'s list', async () => {
    const owner = await signedIn(server, 'takimsahibi');
    owner.client.emit('teamCreate', { teamName: 'Kale', teamIcon: '1', myID: owner.user.id });
    const teamId = (await owner.client.next('teamCreate')).data.id;
    const honest = await signedIn(server, 'katilmakisteyen');
    const flood = [];
    for (let i = 0; i < 50; i++) flood.push(await quickAccount(server, `doldurucu${i}`));
    const join = (who) => who.client.request('teamJoin', { myID: who.user.id, teamID: String(teamId) });
    for (const f of flood) assert.equal(await join(f), TEXT.joinRequestSent);
    assert.equal(await join(honest), TEXT.teamWaitingFull);
    for (const f of flood) {
      owner.client.emit('teamDecline', { teamID: String(teamId), userID: String(f.user.id) });
      await owner.client.next('teamDecline');
    }
    for (const f of flood.slice(0, 10)) assert.equal(await join(f), TEXT.declinedWait);
    assert.equal(await join(honest), TEXT.joinRequestSent);
    now += DAY + 1000;
    assert.equal(await join(flood[0]), TEXT.joinRequestSent);
    for (const c of [owner, honest, ...flood]) c.client.close();
  });
});

describe('the daily cap of a sender', () => {
  let server;
  let now = Date.UTC(2025, 5, 2, 9);
  before(async () => { server = await startServer({ friendRequestsPerDay: 3, teamRequestsPerDay: 2 }, { clock: () => now }); });
  after(() => server.stop());

  test('each kind of request has its cap a day; the next day the sender may ask again', async () => {
    const sender = await quickAccount(server, 'cokisteyen');
    const others = [];
    for (let i = 0; i < 5; i++) others.push(await quickAccount(server, `istenen${i}`));
    const teams = [];
    for (const o of others.slice(0, 4)) {
      o.client.emit('teamCreate', { teamName: `Takım ${o.user.id}`, teamIcon: '2', myID: o.user.id });
      teams.push((await o.client.next('teamCreate')).data.id);
    }
    const friend = (i) => sender.client.request('friendRequest', { username: others[i].user.u, myID: sender.user.id });
    const join = (i) => sender.client.request('teamJoin', { myID: sender.user.id, teamID: String(teams[i]) });
    const steps = [
      [() => friend(0), 'friendInvitationSent'], [() => friend(1), 'friendInvitationSent'], [() => friend(2), 'friendInvitationSent'],
      [() => friend(3), TEXT.requestCap],
      [() => join(0), TEXT.joinRequestSent], [() => join(1), TEXT.joinRequestSent], [() => join(2), TEXT.requestCap],
      [() => { now += DAY; return friend(3); }, 'friendInvitationSent'],
      [() => join(2), TEXT.joinRequestSent],
    ];
    for (const [[step, expected], i] of steps.map((s, i) => [s, i])) assert.equal(await step(), expected, `step ${i}`);
    assert.deepEqual(server.db.prepare('SELECT kind, count FROM request_counts WHERE user_id = ? ORDER BY kind').all(sender.user.id)
      .map((r) => [r.kind, r.count]), [['friend', 1], ['team', 1]], 'one row a kind, the current day\'s');
    for (const c of [sender, ...others]) c.client.close();
  });
});
