'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startServer, connect, signedIn, hangUp } = require('./helpers');
const { TEXT } = require('../src/common');

const DAY = 24 * 60 * 60 * 1000;

// Starts a rewarded advert for the connection as the client's advertising service does.
async function startView(server, client, { placement = 'rewardedVideo', game = '0000000' } = {}) {
  const query = new URLSearchParams({ game, placement, session: client.id });
  const res = await fetch(`${server.url}/ads/views?${query}`, { method: 'POST' });
  return res.status;
}

// Signs the existing account `name` in on a new connection; { client, user }.
async function signIn(server, name) {
  const client = await connect(server);
  client.emit('signin', { type: 0, username: name, password: 'secret' });
  const { data } = await client.next('signin');
  await client.next('acceptedFriends');
  return { client, user: data };
}

describe('discs', () => {
  let server;
  before(async () => { server = await startServer({ startCoins: 1000 }); });
  after(() => server.stop());

  test('buying charges the price once and selecting takes owned discs only; every refusal changes nothing', async () => {
    const { client, user } = await signedIn(server, 'disccus');
    const cases = [
      ['discBuy', '99', TEXT.discNotFound],
      ['discBuy', 'abc', TEXT.discNotFound],
      ['discBuy', '-1', TEXT.discNotFound],
      ['discBuy', '0', 'youAlreadyBoughtDisc'], // every account's first disc
      ['discBuy', '11', 'notEnoughCoin'], // 1500 coins
      ['discBuy', '4', 'discBuy'],
      ['discBuy', '4', 'youAlreadyBoughtDisc'],
      ['discSelect', '2', 'youNeedBoughtDisc'],
      ['discSelect', '12', TEXT.discNotFound],
      ['discSelect', '4', 'discSelect'],
      ['discSelect', '4', 'alreadySelected'],
    ];
    for (const [event, discID, answer] of cases) {
      assert.equal(await client.request(event, { discID, myID: user.id }), answer, `${event} ${discID}`);
    }
    // the answers' exact text, checked on the next buy and select
    client.emit('discBuy', { discID: '1', myID: user.id });
    assert.equal(JSON.stringify(await client.next('discBuy')), '{"disc":"1","coin":650}');
    client.emit('discSelect', { discID: '1', myID: user.id });
    assert.equal(JSON.stringify(await client.next('discSelect')), '{"disc":"1"}');
    // malformed, foreign or signed-out requests: nothing happens
    client.emit('discBuy', { discID: 2, myID: user.id });
    client.emit('discBuy', { discID: '2', myID: user.id + 1 });
    client.emit('discBuy', {});
    await client.none('discBuy');
    const row = server.db.prepare('SELECT coins, disc, bought_discs FROM users WHERE id = ?').get(user.id);
    assert.deepEqual({ ...row }, { coins: 650, disc: '1', bought_discs: '0,4,1,' });
    const stranger = await connect(server);
    assert.equal(await stranger.request('discBuy', { discID: '2' }), 'pleaseLogin');
    stranger.close();
    client.close();
  });

  test('two buys racing for the last coins: one is paid, the other refused', async () => {
    const { client, user } = await signedIn(server, 'racer');
    server.db.prepare('UPDATE users SET coins = 150 WHERE id = ?').run(user.id);
    client.emit('discBuy', { discID: '1', myID: user.id });
    client.emit('discBuy', { discID: '2', myID: user.id });
    const answers = [await client.first(['discBuy', 'notification']), await client.first(['discBuy', 'notification'])];
    assert.deepEqual(answers.map((a) => a.event).sort(), ['discBuy', 'notification']);
    assert.equal(answers.find((a) => a.event === 'notification').payload.msg, 'notEnoughCoin');
    assert.equal(server.db.prepare('SELECT coins FROM users WHERE id = ?').get(user.id).coins, 50);
    client.close();
  });

  test('two servers on one database file racing for the last coins never spend them twice', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'economy-race-'));
    const dbPath = path.join(dir, 'race.sqlite');
    const one = await startServer({ dbPath });
    const two = await startServer({ dbPath });
    try {
      const { client: a, user } = await signedIn(one, 'twinbuyer');
      one.db.prepare('UPDATE users SET coins = 100 WHERE id = ?').run(user.id);
      // the same account on the second server (sessions are per server process)
      const { client: b } = await signIn(two, 'twinbuyer');
      for (let round = 0; round < 5; round++) {
        one.db.prepare("UPDATE users SET coins = 100, bought_discs = '0,' WHERE id = ?").run(user.id);
        a.emit('discBuy', { discID: '1', myID: user.id });
        b.emit('discBuy', { discID: '2', myID: user.id });
        const answers = [await a.first(['discBuy', 'notification']), await b.first(['discBuy', 'notification'])];
        assert.equal(answers.filter((x) => x.event === 'discBuy').length, 1, JSON.stringify(answers));
        const row = one.db.prepare('SELECT coins, bought_discs FROM users WHERE id = ?').get(user.id);
        assert.equal(row.coins, 0);
        assert.equal(row.bought_discs.split(',').filter(Boolean).length, 2);
      }
      a.close();
      b.close();
    } finally {
      await one.stop();
      await two.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('the daily reward and the advert rewards', () => {
  let server;
  let now = Date.UTC(2025, 0, 10, 9); // 12:00 in the reward time zone (UTC+3)
  const clock = () => now;
  before(async () => {
    server = await startServer({ freeTicketsPerDay: 2, adsRewardedSeconds: 10 }, { clock });
  });
  after(() => server.stop());

  // The sign-in record's "dai" and "day" on a new connection.
  async function daily(name) {
    const { client, user } = await signIn(server, name);
    return { client, user, dai: user.dai, day: user.day };
  }

  test('the cycle across days: one take a day, the next place on the next day, a missed day starts again', async () => {
    const { client, user } = await signedIn(server, 'gunluk');
    assert.equal(user.dai, true);
    assert.equal(user.day, 0);
    client.emit('dailyTake', { id: user.id, day: 0, x2: false });
    assert.equal(JSON.stringify(await client.next('daily')), '{"coin":1100}');
    assert.equal(await client.request('dailyTake', { id: user.id, day: 0, x2: false }), TEXT.dailyTaken);
    await hangUp(server, client);

    const seen = [];
    for (let d = 0; d < 8; d++) {
      const s = await daily('gunluk');
      seen.push([s.dai, s.day]);
      if (s.dai) {
        // the server's own day counts, not the one the client sends
        s.client.emit('dailyTake', { id: s.user.id, day: 5, x2: false });
        await s.client.next('daily');
      }
      await hangUp(server, s.client);
      now += DAY;
    }
    // day 0 was taken above; days 1 ... 6, then the cycle starts over
    assert.deepEqual(seen, [[false, 0], [true, 1], [true, 2], [true, 3], [true, 4], [true, 5], [true, 6], [true, 0]]);
    const row = server.db.prepare('SELECT coins, tickets FROM users WHERE id = ?').get(user.id);
    assert.deepEqual({ ...row }, { coins: 1000 + 100 + 150 + 250 + 500 + 100, tickets: 10 + 1 + 2 + 3 });

    now += 2 * DAY; // a missed day
    const after = await daily('gunluk');
    assert.deepEqual([after.dai, after.day], [true, 0]);
    // a take naming another user is dropped
    after.client.emit('dailyTake', { id: after.user.id + 1, day: 0, x2: false });
    await after.client.none('daily');
    after.client.close();
  });

  test('"x2" doubles only after a rewarded advert the server served has run its length, once per view', async () => {
    const { client, user } = await signedIn(server, 'ikikat');
    const take = { id: user.id, day: 0, x2: true };
    assert.equal(await client.request('dailyTake', take), TEXT.adNotWatched);
    assert.equal(await startView(server, client, { game: 'someone-else' }), 403);
    assert.equal(await startView(server, client, { placement: 'video' }), 204); // no reward for an interstitial
    assert.equal(await client.request('dailyTake', take), TEXT.adNotWatched);
    assert.equal(await startView(server, client), 204);
    now += 5000; // half of the advert
    assert.equal(await client.request('dailyTake', take), TEXT.adNotWatched);
    now += 5000;
    client.emit('dailyTake', take);
    assert.equal(JSON.stringify(await client.next('daily')), '{"coin":1200}');
    assert.equal(await client.request('dailyTake', take), TEXT.dailyTaken);
    const stranger = await connect(server);
    assert.equal(await startView(server, stranger), 403, 'a connection that is not signed in');
    stranger.close();
    client.close();
  });

  test('free tickets: each needs a watched advert, and no more than the day\'s cap', async () => {
    const { client, user } = await signedIn(server, 'biletci');
    assert.equal(await client.request('earnTicket', { myID: user.id }), TEXT.adNotWatched);
    const earn = async () => {
      assert.equal(await startView(server, client), 204);
      now += 10000;
      client.emit('earnTicket', { myID: user.id });
      const answer = await client.first(['updateCoinAndTicket', 'notification']);
      return answer.event === 'notification' ? answer.payload.msg : answer.event;
    };
    for (let i = 1; i <= 2; i++) {
      assert.equal(await startView(server, client), 204);
      now += 10000;
      client.emit('earnTicket', { myID: user.id });
      assert.equal(JSON.stringify(await client.next('updateCoinAndTicket')), `{"co":1000,"ti":${10 + i}}`);
    }
    assert.equal(await earn(), TEXT.ticketLimit);
    now += DAY;
    assert.equal(await earn(), 'updateCoinAndTicket');
    assert.equal(server.db.prepare('SELECT tickets FROM users WHERE id = ?').get(user.id).tickets, 13);
    client.close();
  });
});

describe('the advertising service over HTTP', () => {
  let server;
  before(async () => { server = await startServer({ adsInterstitialSeconds: 6, adsInterstitialSkipAfter: 3 }); });
  after(() => server.stop());

  test('the placements of the game and their creatives; another game gets none', async () => {
    const res = await fetch(`${server.url}/ads/placements?game=0000000`);
    assert.equal(res.status, 200);
    assert.equal(await res.text(), '{"placements":[' +
      '{"placement":"video","type":"interstitial","creative":"/ads/creatives/video.png","seconds":6,"skipAfter":3},' +
      '{"placement":"rewardedVideo","type":"rewarded","creative":"/ads/creatives/rewardedVideo.png","seconds":10,"skipAfter":null}]}');
    for (const name of ['video', 'rewardedVideo']) {
      const picture = await fetch(`${server.url}/ads/creatives/${name}.png`);
      assert.equal(picture.headers.get('content-type'), 'image/png');
      const bytes = Buffer.from(await picture.arrayBuffer());
      assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
    }
    assert.equal(await (await fetch(`${server.url}/ads/placements?game=1234`)).text(), '{"placements":[]}');
    assert.equal((await fetch(`${server.url}/ads/creatives/../../src/config.js`)).status, 404);
    assert.equal((await fetch(`${server.url}/ads/views?game=0000000`)).status, 404, 'a view is started by POST only');
  });
});
