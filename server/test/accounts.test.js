'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const Database = require('better-sqlite3');
const { startServer, connect, signedIn, hangUp } = require('./helpers');
const { MIGRATIONS } = require('../src/db');
const { hashPassword } = require('../src/accounts');

const TOO_MANY = 'ÇOK FAZLA DENEME YAPTINIZ. LÜTFEN BİRAZ SONRA TEKRAR DENEYİN';

describe('accounts', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  const form = (over = {}) => ({ namesurname: 'Ayşe Yılmaz', username: 'ayse', password: 'gizli123',
    email: 'ayse@example.com', country: 'TR', ...over });

  test('sign-up then sign-in answers the whole user record, then both friend lists', async () => {
    const client = await connect(server);
    client.emit('signup', form());
    assert.equal(JSON.stringify(await client.next('signup')), '{}');
    client.emit('signin', { type: 0, username: 'ayse', password: 'gizli123' });
    const { data } = await client.next('signin');
    assert.equal(typeof data.pw, 'string');
    assert.ok(data.pw.length >= 32 && data.pw !== 'gizli123', 'pw is a fresh token, not the password');
    assert.equal(JSON.stringify(data), `{"id":${data.id},"u":"ayse","pw":"${data.pw}","ns":"Ayşe Yılmaz",` +
      '"e":"ayse@example.com","c":"TR","dai":true,"co":1000,"ti":10,"d":"0","bd":"0,","lm":"","le":25,' +
      '"w":0,"l":0,"g":0,"wr":0,"t":-1,"tl":-1,"tw":"","day":0,"tp":500}');
    assert.equal(JSON.stringify(await client.next('waitingFriends')), '{"data":[]}');
    assert.equal(JSON.stringify(await client.next('acceptedFriends')), '{"data":[]}');

    // the remember-token is accepted as the password by a later connection, and neither it nor the
    // password is stored in the clear
    client.close();
    const again = await connect(server);
    again.emit('signin', { type: 0, username: 'ayse', password: data.pw });
    assert.equal((await again.next('signin')).data.pw, data.pw);
    const row = server.db.prepare('SELECT password_hash FROM users WHERE id = ?').get(data.id);
    assert.match(row.password_hash, /^scrypt\$/);
    assert.ok(!row.password_hash.includes('gizli123'));
    const tokens = server.db.prepare('SELECT token_hash FROM remember_tokens WHERE user_id = ?').all(data.id);
    assert.ok(tokens.length >= 1 && tokens.every((t) => t.token_hash !== data.pw));
    again.close();
  });

  test('sign-in by username or e-mail in any case; unknown user and wrong password refused', async () => {
    await signedIn(server, 'Mehmet').then(({ client }) => client.close());
    const cases = [
      [{ username: 'MEHMET', password: 'secret' }, 'signin'],
      [{ username: 'mehmet@EXAMPLE.com', password: 'secret' }, 'signin'],
      [{ username: 'nobody', password: 'secret' }, 'usernameNotFound'],
      [{ username: 'mehmet', password: 'wrong' }, 'wrongPassword'],
      [{ username: '', password: 'secret' }, 'fillEmptyFields'],
      [{ username: 'mehmet', password: 12345 }, 'fillEmptyFields'],
    ];
    for (const [payload, expected] of cases) {
      const client = await connect(server);
      client.emit('signin', { type: 0, ...payload });
      if (expected === 'signin') assert.equal((await client.next('signin')).data.u, 'Mehmet');
      else assert.equal((await client.next('notification')).msg, expected, JSON.stringify(payload));
      client.close();
      await new Promise((r) => setTimeout(r, 20)); // let the server see the disconnect
    }
  });

  test('sign-up validation and duplicates compared without case', async () => {
    const first = await connect(server);
    first.emit('signup', form({ username: 'Zeynep', email: 'Zeynep@Example.com' }));
    await first.next('signup');
    const cases = [
      [{ username: '' }, 'fillEmptyFields'],
      [{ namesurname: 'Al' }, 'pleaseFillNameSurname'],
      [{ username: 'ab' }, 'usernameMin3Character'],
      [{ email: 'no-at-sign' }, 'emailNotCorrect'],
      [{ password: 'ab' }, 'passwordMin3Character'],
      [{ username: 'x'.repeat(25) }, 'GİRDİĞİNİZ BİLGİ ÇOK UZUN'],
      [{ username: 'a@b' }, 'KULLANICI ADINDA @ VE KONTROL KARAKTERLERİ KULLANILAMAZ'],
      [{ username: 42 }, 'fillEmptyFields'],
      [{ username: 'ZEYNEP', email: 'other@example.com' }, 'usernameInUse'],
      [{ username: 'zeynep2', email: 'zeynep@EXAMPLE.COM' }, 'emailInUse'],
    ];
    for (const [over, expected] of cases) {
      const client = await connect(server);
      client.emit('signup', form(over));
      assert.equal((await client.next('notification')).msg, expected, JSON.stringify(over));
      client.close();
    }
    const count = server.db.prepare("SELECT COUNT(*) AS n FROM users WHERE username_key LIKE 'zeynep%'").get().n;
    assert.equal(count, 1);
    first.close();
  });

  test('an account signed in on a live connection cannot sign in elsewhere', async () => {
    const { client: first } = await signedIn(server, 'Deniz');
    const second = await connect(server);
    second.emit('signin', { type: 0, username: 'deniz', password: 'secret' });
    assert.equal((await second.next('notification')).msg, 'userOnline');
    first.close();
    await new Promise((r) => setTimeout(r, 50));
    second.emit('signin', { type: 0, username: 'deniz', password: 'secret' });
    assert.equal((await second.next('signin')).data.u, 'Deniz');
    second.close();
  });

  test('the same device signing in with its remember-token takes its session over from the old connection', async () => {
    const { client: old, user } = await signedIn(server, 'Selin');
    const oldId = old.id;
    const { client: mate } = await signedIn(server, 'Selinmate');
    old.emit('matchFind', { myID: user.id });
    await old.next('roomFound');
    mate.emit('matchFind', {});
    await mate.next('roomFound');
    old.drain();

    // the old connection still looks open to the server (as after a network switch)
    const client = await connect(server);
    client.emit('signin', { type: 0, username: 'selin', password: user.pw });
    const { data } = await client.next('signin');
    assert.deepEqual([data.id, data.pw], [user.id, user.pw]);
    assert.equal(await old.disconnected, 'io server disconnect');
    // it left its room the way a disconnect leaves it
    const left = await mate.next('roomLeave');
    assert.equal(left.username, oldId);
    assert.deepEqual(left.room[0].red.concat(left.room[0].blue).map((m) => m.u), ['Selinmate']);
    assert.equal(server.logLines.filter((l) => l.includes(`user ${user.id} signed in on ${client.id}, taking the session over from ${oldId}`)).length, 1);

    // the new connection is the session: it is in no room yet, and the account is online on it
    client.emit('matchFind', { myID: user.id });
    assert.equal((await client.first(['roomFound', 'notification'])).event, 'roomFound');
    const other = await connect(server);
    assert.equal(await other.request('signin', { type: 0, username: 'selin', password: 'secret' }), 'userOnline');
    for (const c of [client, mate, other]) c.close();
  });

  test('a second live device is refused with "userOnline", whether by another token or by password', async () => {
    const { client: first, user: firstDevice } = await signedIn(server, 'Kaan');
    await hangUp(server, first);
    const live = await connect(server);
    live.emit('signin', { type: 0, username: 'kaan', password: 'secret' });
    const { data: liveDevice } = await live.next('signin');
    assert.notEqual(liveDevice.pw, firstDevice.pw);

    for (const password of [firstDevice.pw, 'secret']) {
      const other = await connect(server);
      assert.equal(await other.request('signin', { type: 0, username: 'kaan', password }), 'userOnline');
      other.close();
    }
    live.emit('trainingPlay', { myID: liveDevice.id });
    await live.next('trainingPlay');
    assert.ok(live.socket.connected);
    live.close();
  });

  test("the old connection's disconnect arriving after the take-over leaves the new session bound", async () => {
    const { client: old, user } = await signedIn(server, 'Oya');
    // hold back the old connection's disconnect until the new session is bound
    const held = server.io.sockets.sockets.get(old.id);
    held.disconnect = () => held;
    const client = await connect(server);
    client.emit('signin', { type: 0, username: 'oya', password: user.pw });
    await client.next('signin');
    delete held.disconnect;
    held.disconnect(true);
    assert.equal(await old.disconnected, 'io server disconnect');

    client.emit('trainingPlay', { myID: user.id });
    await client.next('trainingPlay');
    const other = await connect(server);
    assert.equal(await other.request('signin', { type: 0, username: 'oya', password: 'secret' }), 'userOnline');
    client.close();
    other.close();
  });

  test('sign-out unbinds the connection and revokes its remember-token', async () => {
    const { client, user } = await signedIn(server, 'Emre');
    client.emit('signout', { myID: user.id });
    assert.equal(JSON.stringify(await client.next('signout')), '{}');
    client.emit('trainingPlay', { myID: user.id });
    assert.equal((await client.next('notification')).msg, 'pleaseLogin');
    client.emit('signin', { type: 0, username: 'emre', password: user.pw });
    assert.equal((await client.next('notification')).msg, 'wrongPassword');
    client.emit('signin', { type: 0, username: 'emre', password: 'secret' });
    assert.equal((await client.next('signin')).data.id, user.id);
    client.close();
  });
});

describe('sign-in rate limits', () => {
  let server;
  before(async () => { server = await startServer({ signinLimitPerConnection: 3, signinLimitPerAccount: 2 }); });
  after(() => server.stop());

  test('per connection: attempts past the limit are refused, even correct ones', async () => {
    const { client: owner } = await signedIn(server, 'limit1');
    owner.close();
    const client = await connect(server);
    for (let i = 0; i < 3; i++) {
      client.emit('signin', { type: 0, username: 'nobody', password: 'x' });
      assert.equal((await client.next('notification')).msg, 'usernameNotFound');
    }
    client.emit('signin', { type: 0, username: 'limit1', password: 'secret' });
    assert.equal((await client.next('notification')).msg, TOO_MANY);
    client.close();
  });

  test('per account: failures from many connections lock the account for the window', async () => {
    const { client: owner } = await signedIn(server, 'limit2');
    owner.close();
    for (let i = 0; i < 2; i++) {
      const attacker = await connect(server);
      attacker.emit('signin', { type: 0, username: 'limit2', password: 'guess' + i });
      assert.equal((await attacker.next('notification')).msg, 'wrongPassword');
      attacker.close();
    }
    const client = await connect(server);
    client.emit('signin', { type: 0, username: 'limit2', password: 'secret' });
    assert.equal((await client.next('notification')).msg, TOO_MANY);
    client.close();
  });

  test('per account: only wrong passwords count, and a remembered credential signs in through the lock', async () => {
    const { client: owner, user } = await signedIn(server, 'limit3');
    await hangUp(server, owner);
    // one attempt per connection, so that only the account's count is in play
    const attempt = async (password) => {
      const client = await connect(server);
      const got = await client.request('signin', { type: 0, username: 'limit3', password });
      await hangUp(server, client);
      return got;
    };
    const steps = [
      // sign-ins with the remember-token are no failures
      [user.pw, 'signin'], [user.pw, 'signin'], [user.pw, 'signin'],
      ['guess1', 'wrongPassword'],
      ['secret', 'signin'], // one wrong password is below the limit of two; this success clears it
      ['guess2', 'wrongPassword'], ['guess3', 'wrongPassword'],
      ['secret', TOO_MANY], ['guess4', TOO_MANY], // locked for passwords ...
      [user.pw, 'signin'], // ... not for the device that signed in before
      ['secret', TOO_MANY], // and that sign-in does not lift the lock
    ];
    for (const [[password, expected], i] of steps.map((step, i) => [step, i])) {
      assert.equal(await attempt(password), expected, `step ${i}`);
    }
  });
});

describe('sign-in limit per address', () => {
  // every test client connects from 127.0.0.1, so each test has a server of its own
  async function withServer(settings, body) {
    const server = await startServer(settings);
    try {
      await body(server);
    } finally {
      await server.stop();
    }
  }

  const form = (name) => ({ namesurname: 'Some One', username: name, password: 'secret', email: `${name}@example.com`,
    country: 'TR' });

  test('failures count across reconnects; past the limit passwords and sign-ups are refused, a token still signs in',
    () => withServer({ signinLimitPerConnection: 3, signinLimitPerAddress: 6 }, async (server) => {
      const { client: owner, user } = await signedIn(server, 'roamer');
      owner.close();
      const first = await connect(server);
      for (let i = 0; i < 3; i++) assert.equal(await first.request('signin', { type: 0, username: 'nobody', password: 'x' }), 'usernameNotFound');
      assert.equal(await first.request('signin', { type: 0, username: 'roamer', password: 'secret' }), TOO_MANY, 'per connection');
      assert.equal(await first.request('signin', { type: 0, username: 'roamer', password: user.pw }), 'signin');
      await hangUp(server, first);

      // a new connection from the same address starts a new count per connection, not per address
      const second = await connect(server);
      assert.equal(await second.request('signin', { type: 0, username: 'roamer', password: 'wrong' }), 'wrongPassword');
      assert.equal(await second.request('signup', form('roamer')), 'usernameInUse');
      assert.equal(await second.request('signin', { type: 0, username: 'ghost', password: 'x' }), 'usernameNotFound');
      second.close();

      const third = await connect(server);
      assert.equal(await third.request('signin', { type: 0, username: 'roamer', password: 'secret' }), TOO_MANY, 'per address');
      assert.equal(await third.request('signup', form('newcomer')), TOO_MANY);
      assert.equal(await third.request('signin', { type: 0, username: 'roamer', password: user.pw }), 'signin');
      assert.ok(server.logLines.some((l) => l.includes('from 127.0.0.1') && l.includes('too many failed attempts')));
      third.close();
    }));

  test('successful sign-ins and sign-ups are never counted', () => withServer({ signinLimitPerAddress: 2 }, async (server) => {
    const users = [];
    for (let i = 0; i < 6; i++) {
      const { client, user } = await signedIn(server, `busy${i}`);
      await hangUp(server, client);
      users.push(user);
    }
    for (const user of users) {
      const client = await connect(server);
      assert.equal(await client.request('signin', { type: 0, username: user.u, password: user.pw }), 'signin');
      client.close();
    }
    const client = await connect(server);
    assert.equal(await client.request('signin', { type: 0, username: 'busy0', password: 'wrong' }), 'wrongPassword');
    assert.equal(await client.request('signin', { type: 0, username: 'busy1', password: 'wrong' }), 'wrongPassword');
    assert.equal(await client.request('signin', { type: 0, username: 'busy2', password: 'secret' }), TOO_MANY);
    client.close();
  }));
});

describe('names: trimmed, and unique with the Turkish i letters as one', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  const form = (over = {}) => ({ namesurname: 'İlker Işık', username: 'someone', password: 'gizli123',
    email: 'someone@example.com', country: 'TR', ...over });

  async function answer(event, payload) {
    const client = await connect(server);
    const got = await client.request(event, payload);
    client.close();
    return got;
  }

  test('sign-up stores the fields trimmed and refuses any folded form of a taken name or address', async () => {
    assert.equal(await answer('signup', form({ namesurname: '  İlker Işık\t', username: ' İlker ', email: ' İlker@Örnek.com\n',
      country: ' TR ' })), 'signup');
    const row = server.db.prepare("SELECT * FROM users WHERE username = 'İlker'").get();
    assert.deepEqual([row.username, row.email, row.name_surname, row.country, row.username_key, row.email_key],
      ['İlker', 'İlker@Örnek.com', 'İlker Işık', 'TR', 'ilker', 'ilker@örnek.com']);
    assert.equal(await answer('signup', form({ username: 'Straße', email: 'strasse@example.com' })), 'signup');

    const cases = [
      [{ username: 'ilker' }, 'usernameInUse'],
      [{ username: 'ILKER' }, 'usernameInUse'],
      [{ username: 'ılker' }, 'usernameInUse'],
      [{ username: 'Ilker' }, 'usernameInUse'],
      [{ username: 'İLKER' }, 'usernameInUse'],
      [{ username: 'I\u0307lker' }, 'usernameInUse'], // İ written as I and a combining dot
      [{ username: 'i\u0307lker' }, 'usernameInUse'], // what a non-Turkish lower-casing makes of "İlker"
      [{ username: '\u00a0ilker  ' }, 'usernameInUse'],
      [{ username: 'STRASSE' }, 'usernameInUse'],
      [{ email: 'ILKER@ÖRNEK.COM' }, 'emailInUse'],
      [{ email: ' ılker@örnek.com ' }, 'emailInUse'],
      [{ username: 'ilke\u0307r', email: 'ilke\u0307r@örnek.com' }, 'signup'], // a dot above another letter is kept
      [{ username: '   ' }, 'fillEmptyFields'],
      [{ namesurname: ' \t ' }, 'fillEmptyFields'],
      [{ email: '\u3000' }, 'fillEmptyFields'],
      [{ country: ' ' }, 'fillEmptyFields'],
      [{ namesurname: '  Al  ' }, 'pleaseFillNameSurname'], // lengths count the trimmed text
      [{ username: ' ab ' }, 'usernameMin3Character'],
    ];
    let serial = 0;
    for (const [over, expected] of cases) {
      // every case but the one under test gets a name and address of its own
      const fresh = form({ username: `fresh${++serial}`, email: `fresh${serial}@example.com`, ...over });
      assert.equal(await answer('signup', fresh), expected, JSON.stringify(over));
    }
  });

  test('sign-in finds the account by any folded form of its username or e-mail address', async () => {
    assert.equal(await answer('signup', form({ username: 'Işıl', email: 'ISIL@örnek.com' })), 'signup');
    for (const username of ['Işıl', 'ışıl', 'IŞIL', 'işil', 'İŞİL', ' Işıl\t', 'isil@ÖRNEK.COM', '  İsil@örnek.com ']) {
      const client = await connect(server);
      client.emit('signin', { type: 0, username, password: 'gizli123' });
      assert.equal((await client.next('signin')).data.u, 'Işıl', JSON.stringify(username));
      await hangUp(server, client);
    }
    assert.equal(await answer('signin', { type: 0, username: ' \t', password: 'gizli123' }), 'fillEmptyFields');
  });
});

describe('the migration of the name keys', () => {
  const oldKey = (text) => text.normalize('NFC').toLowerCase(); // the folding before the Turkish one
  let dir;
  let server;
  before(() => { dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ds-keys-')); });
  after(async () => {
    await server?.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  test('recomputes the keys of old rows; on a clash the older account keeps its key and the newer gets a unique one',
    async () => {
      const file = path.join(dir, 'old.sqlite');
      const old = new Database(file);
      old.exec(MIGRATIONS.slice(0, 4).join(';\n'));
      old.exec('CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (4)');
      const hash = await hashPassword('secret');
      const insert = old.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
          password_hash, coins, tickets, created_at) VALUES (?, ?, ?, ?, 'Old One', 'TR', ?, 0, 0, ?)`);
      const accounts = [
        ['İlker', 'ilker@ornek.com'],
        ['ılker', 'ilker2@ornek.com'], // a different key under the old folding, the same under the new
        [' Deniz ', 'DENİZ@ornek.com'],
        ['Mert', 'deniz@ORNEK.com'], // its address clashes with the older one above under the new folding
      ];
      accounts.forEach(([u, e], i) => insert.run(u, oldKey(u), e, oldKey(e), hash, 1000 + i));
      old.close();

      server = await startServer({ dbPath: file });
      const rows = server.db.prepare('SELECT id, username, username_key, email_key FROM users ORDER BY id').all();
      assert.deepEqual(rows.map((r) => [r.username, r.username_key, r.email_key]), [
        ['İlker', 'ilker', 'ilker@ornek.com'],
        ['ılker', `ilker @${rows[1].id}`, 'ilker2@ornek.com'],
        [' Deniz ', 'deniz', 'deniz@ornek.com'],
        ['Mert', 'mert', `deniz@ornek.com @${rows[3].id}`],
      ]);
      assert.equal(server.db.prepare('SELECT version FROM schema_version').get().version, MIGRATIONS.length);
      const clashes = server.logLines.filter((l) => l.includes('WARN') && l.includes('older account'));
      assert.equal(clashes.length, 2, clashes.join('\n'));
      assert.match(clashes[0], new RegExp(`account ${rows[1].id} shares its username key "ilker" with the older account ${rows[0].id}`));

      // every account can still sign in, by the name or address it kept
      for (const [username, expected] of [['ILKER', 'İlker'], ['ilker2@ORNEK.com', 'ılker'], ['deniz', ' Deniz '],
        ['DENIZ@ornek.com', ' Deniz '], ['mert', 'Mert']]) {
        const client = await connect(server);
        client.emit('signin', { type: 0, username, password: 'secret' });
        assert.equal((await client.next('signin')).data.u, expected, username);
        await hangUp(server, client);
      }
    });
});
