'use strict';
// A rewarded view belongs to the connection that started it: nobody else can void it, and only that
// connection claims it.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, connect, signedIn, hangUp } = require('./helpers');
const { TEXT } = require('../src/common');

// A view start over HTTP naming the connection `session`, as anyone who knows its socket id can send.
async function httpStart(server, session, placement = 'rewardedVideo') {
  const query = new URLSearchParams({ game: '0000000', placement, session });
  return (await fetch(`${server.url}/ads/views?${query}`, { method: 'POST' })).status;
}

describe('rewarded views', () => {
  let server;
  let now = Date.UTC(2025, 4, 5, 9);
  before(async () => { server = await startServer({ adsRewardedSeconds: 10, freeTicketsPerDay: 100 }, { clock: () => now }); });
  after(() => server.stop());

  // earnTicket's answer: "updateCoinAndTicket" or the refusal's text.
  const claim = async (client) => {
    client.emit('earnTicket', {});
    const a = await client.first(['updateCoinAndTicket', 'notification']);
    return a.event === 'notification' ? a.payload.msg : a.event;
  };

  test('a neighbour\'s start never voids a running view, however the view was started', async () => {
    const victim = await signedIn(server, 'izleyici');
    const neighbour = await signedIn(server, 'komsu');
    const cases = [
      // [how the victim starts its view, answer to its claim after the neighbour's start in the middle]
      ['socket', 'updateCoinAndTicket'],
      ['http', 'updateCoinAndTicket'],
    ];
    for (const [how, expected] of cases) {
      if (how === 'socket') victim.client.emit('adViewStart', { placement: 'rewardedVideo', myID: victim.user.id });
      else assert.equal(await httpStart(server, victim.client.id), 204);
      await victim.client.request('trainingPlay', {}); // the start has been handled
      now += 6000;
      assert.equal(await httpStart(server, victim.client.id), 204, 'the neighbour names the victim\'s connection');
      now += 4000;
      assert.equal(await claim(victim.client), expected, how);
    }
    // a neighbour's start with no view running does make one, on the victim's own connection only
    assert.equal(await httpStart(server, victim.client.id), 204);
    now += 10000;
    assert.equal(await claim(neighbour.client), TEXT.adNotWatched, 'not the neighbour\'s');
    victim.client.close();
    neighbour.client.close();
  });

  test('only the connection that started a view claims it; an interstitial or a short view pays nothing', async () => {
    const { client, user } = await signedIn(server, 'tekbaglanti');
    client.emit('adViewStart', { placement: 'video', myID: user.id });
    now += 10000;
    assert.equal(await claim(client), TEXT.adNotWatched, 'an interstitial');
    client.emit('adViewStart', { placement: 'rewardedVideo', myID: user.id });
    await client.request('trainingPlay', {});
    now += 5000;
    assert.equal(await claim(client), TEXT.adNotWatched, 'half of it');
    now += 5000;
    // the same device comes back on a new connection: the view stays with the old one
    const again = await connect(server);
    again.emit('signin', { type: 0, username: 'tekbaglanti', password: user.pw });
    await again.next('signin');
    assert.equal(await claim(again), TEXT.adNotWatched, 'another connection');
    again.emit('adViewStart', { placement: 'rewardedVideo', myID: user.id });
    await again.request('trainingPlay', {});
    now += 10000;
    assert.equal(await claim(again), 'updateCoinAndTicket');
    assert.equal(await claim(again), TEXT.adNotWatched, 'each view pays once');
    const stranger = await connect(server);
    assert.equal(await stranger.request('adViewStart', { placement: 'rewardedVideo' }), 'pleaseLogin');
    stranger.close();
    await hangUp(server, again);
  });
});
