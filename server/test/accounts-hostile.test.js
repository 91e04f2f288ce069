'use strict';
// Sign-in and sign-up against hostile load: guesses counted before the hash, sign-ups per address,
// the address behind a proxy, remember-tokens that expire when idle, and hashes brought to the
// current cost.
const { test, describe } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { startServer, connect, signedIn, hangUp, wait } = require('./helpers');
const { TEXT } = require('../src/common');
const { isCurrentHash } = require('../src/passwords');

const DAY = 24 * 60 * 60 * 1000;

async function withServer(settings, body, options) {
  const server = await startServer(settings, options);
  try {
    await body(server);
  } finally {
    await server.stop();
  }
}

// Every answer (the event, or the notification's text) to `count` sign-ins sent at once on `client`.
async function answers(client, count) {
  const got = [];
  for (let i = 0; i < count; i++) {
    const a = await client.first(['signin', 'notification'], 10000);
    got.push(a.event === 'signin' ? 'signin' : a.payload.msg);
  }
  return got;
}

const tally = (list) => list.reduce((t, x) => ({ ...t, [x]: (t[x] ?? 0) + 1 }), {});

describe('guesses are counted before the password is checked', () => {
  test('a burst from ten connections checks no more than the account\'s limit, and the right password waits out the window',
    () => withServer({ signinLimitPerAccount: 5, signinLimitPerAddress: 1000, signinLimitPerConnection: 100, signinLimitWindow: 1.5 },
      async (server) => {
        const { client: owner } = await signedIn(server, 'victim');
        await hangUp(server, owner);
        const attackers = await Promise.all(Array.from({ length: 10 }, () => connect(server)));
        for (const a of attackers) for (let i = 0; i < 10; i++) a.emit('signin', { type: 0, username: 'victim', password: `guess${i}` });
        await wait(10);
        const late = await connect(server);
        late.emit('signin', { type: 0, username: 'victim', password: 'secret' });
        const all = (await Promise.all(attackers.map((a) => answers(a, 10)))).flat();
        assert.deepEqual(tally(all), { wrongPassword: 5, [TEXT.tooManyAttempts]: 95 });
        assert.deepEqual(await answers(late, 1), [TEXT.tooManyAttempts], 'the right password, after the limit');
        assert.ok(server.logLines.filter((l) => l.includes('refused: too many failed attempts')).length <= 2, 'refusals logged once a while');
        await wait(1600);
        assert.equal(await late.request('signin', { type: 0, username: 'victim', password: 'secret' }), 'signin', 'after the window');
        for (const c of [...attackers, late]) c.close();
      }));

  test('running guesses take the address\'s slots too; another address is not held up', () => withServer(
    { signinLimitPerAccount: 100, signinLimitPerAddress: 4, signinLimitPerConnection: 100 }, async (server) => {
      for (let i = 0; i < 3; i++) await signedIn(server, `target${i}`).then(({ client }) => hangUp(server, client));
      const attacker = await connect(server, { localAddress: '127.0.0.21' });
      for (let i = 0; i < 9; i++) attacker.emit('signin', { type: 0, username: `target${i % 3}`, password: `guess${i}` });
      const got = tally(await answers(attacker, 9));
      assert.deepEqual(got, { wrongPassword: 4, [TEXT.tooManyAttempts]: 5 });
      const honest = await connect(server, { localAddress: '127.0.0.22' });
      assert.equal(await honest.request('signin', { type: 0, username: 'target1', password: 'secret' }), 'signin');
      attacker.close();
      honest.close();
    }));
});

describe('sign-ups per address', () => {
  const form = (name) => ({ namesurname: 'Some One', username: name, password: 'secret', email: `${name}@example.com`, country: 'TR' });

  // (a sign-up holds no slot of the failed attempts while its password is hashed: six at once pass a
  // limit of two)
  test('at most the hour\'s budget of accounts from one address, however many are sent at once', () => withServer(
    { signupLimitPerAddress: 3, signinLimitPerAddress: 2, signinLimitPerConnection: 100 }, async (server) => {
      const flood = await connect(server, { localAddress: '127.0.0.31' });
      for (let i = 0; i < 6; i++) flood.emit('signup', form(`flood${i}`));
      const got = [];
      for (let i = 0; i < 6; i++) {
        const a = await flood.first(['signup', 'notification'], 10000);
        got.push(a.event === 'signup' ? 'signup' : a.payload.msg);
      }
      assert.deepEqual(tally(got), { signup: 3, [TEXT.tooManySignups]: 3 });
      assert.equal(server.db.prepare("SELECT count(*) AS n FROM users WHERE username LIKE 'flood%'").get().n, 3);
      // a refusal that makes no account does not use the budget up; another address has its own
      const other = await connect(server, { localAddress: '127.0.0.32' });
      assert.equal(await other.request('signup', form('flood0')), 'usernameInUse');
      assert.equal(await other.request('signup', form('ab')), 'usernameMin3Character');
      for (let i = 0; i < 3; i++) assert.equal(await other.request('signup', form(`other${i}`)), 'signup');
      assert.equal(server.logLines.filter((l) => l.includes('accounts were made from that address')).length, 1);
      flood.close();
      other.close();
    }));

  test('the address is the peer, or with TRUST_PROXY the last hop of X-Forwarded-For', async () => {
    const cases = [
      // [TRUST_PROXY, X-Forwarded-For of three sign-ups in turn, their answers]
      [false, ['10.0.0.1', '10.0.0.2', '10.0.0.3'], ['signup', TEXT.tooManySignups, TEXT.tooManySignups]],
      [true, ['10.0.0.1', '10.0.0.2', '10.0.0.1'], ['signup', 'signup', TEXT.tooManySignups]],
      [true, ['10.0.0.1', '10.0.0.1, 10.0.0.2', '10.0.0.2, 10.0.0.1'], ['signup', 'signup', TEXT.tooManySignups]],
    ];
    for (const [trustProxy, hops, expected] of cases) {
      await withServer({ trustProxy, signupLimitPerAddress: 1 }, async (server) => {
        const got = [];
        for (const [i, hop] of hops.entries()) {
          const client = await connect(server, { extraHeaders: { 'x-forwarded-for': hop } });
          got.push(await client.request('signup', form(`proxied${i}`)));
          client.close();
        }
        assert.deepEqual(got, expected, `${trustProxy} ${hops.join(' | ')}`);
      });
    }
  });
});

describe('credentials', () => {
  test('a remember-token expires after REMEMBER_TOKEN_IDLE_DAYS without use; each use starts the time again', async () => {
    let now = Date.UTC(2025, 2, 1);
    await withServer({ rememberTokenIdleDays: 90 }, async (server) => {
      const { client, user } = await signedIn(server, 'sleeper');
      await hangUp(server, client);
      const withToken = async () => {
        const c = await connect(server);
        const got = await c.request('signin', { type: 0, username: 'sleeper', password: user.pw });
        await hangUp(server, c);
        return got;
      };
      const steps = [[89, 'signin'], [89, 'signin'], [91, 'wrongPassword']];
      for (const [days, expected] of steps) {
        now += days * DAY;
        assert.equal(await withToken(), expected, `${days} days on`);
      }
      const c = await connect(server);
      assert.equal(await c.request('signin', { type: 0, username: 'sleeper', password: 'secret' }), 'signin');
      assert.equal(server.db.prepare('SELECT count(*) AS n FROM remember_tokens WHERE user_id = ?').get(user.id).n, 1,
        'the idle token is gone');
      c.close();
    }, { clock: () => now });
  });

  test('a hash of the old cost signs in and is stored again at the current one', () => withServer({}, async (server) => {
    const { client, user } = await signedIn(server, 'oldtimer');
    await hangUp(server, client);
    const salt = crypto.randomBytes(16);
    const old = ['scrypt', 16384, 8, 1, salt.toString('base64'),
      crypto.scryptSync('secret', salt, 64, { N: 16384, r: 8, p: 1 }).toString('base64')].join('$');
    server.db.prepare('UPDATE users SET password_hash = ? WHERE id = ?').run(old, user.id);
    const hashOf = () => server.db.prepare('SELECT password_hash FROM users WHERE id = ?').get(user.id).password_hash;
    assert.equal(isCurrentHash(hashOf()), false);
    for (let i = 0; i < 2; i++) {
      const c = await connect(server);
      assert.equal(await c.request('signin', { type: 0, username: 'oldtimer', password: 'secret' }), 'signin');
      for (let n = 0; n < 100 && !isCurrentHash(hashOf()); n++) await wait(20);
      assert.match(hashOf(), /^scrypt\$32768\$8\$3\$/);
      await hangUp(server, c);
    }
    assert.equal(server.logLines.filter((l) => l.includes(`password hash of user ${user.id} stored at the current cost`)).length, 1);
    const c = await connect(server);
    assert.equal(await c.request('signin', { type: 0, username: 'oldtimer', password: 'wrong' }), 'wrongPassword');
    c.close();
  }));
});
