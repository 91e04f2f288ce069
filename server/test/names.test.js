'use strict';
// Names that are what they look like: what a new user or team name may hold, the key that makes
// lookalikes one name, and the schema step that brings stored keys to it.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const Database = require('better-sqlite3');
const { startServer, connect, signedIn, hangUp } = require('./helpers');
const { nameKey, isVisibleText } = require('../src/names');
const { MIGRATIONS } = require('../src/db');
const { hashPassword } = require('../src/accounts');
const { TEXT } = require('../src/common');

// [name, what it holds, whether a new name may hold it]
const TEXTS = [
  ['Ayşe Yılmaz', 'Turkish letters and a space', true],
  ['ＡＤＭＩＮ', 'full-width letters (visible; the key makes them "admin")', true],
  ['Иван', 'Cyrillic letters', true],
  ['a\u200bb', 'a zero-width space', false],
  ['a\u200db', 'a zero-width joiner', false],
  ['a\u00adb', 'a soft hyphen', false],
  ['a\ufe0fb', 'a variation selector', false],
  ['\u3164\u3164\u3164', 'Hangul fillers only', false],
  ['\u202enimda', 'a right-to-left override', false],
  ['a\u2066b\u2069', 'bidirectional isolates', false],
  ['a\u200fb', 'a right-to-left mark', false],
  ['a\u0085b', 'a C1 control', false],
  ['a\u2028b', 'a line separator', false],
  ['a\u2029b', 'a paragraph separator', false],
  ['ab\ud800', 'a lone surrogate (not well-formed)', false],
];

// [text, key]
const KEYS = [
  ['ＡＤＭＩＮ', 'admin'],
  ['Ａdmin', 'admin'],
  ['\u2110lker', 'ilker'], // the script capital I that NFKC makes an "I"
  ['Ｉｌｋｅｒ', 'ilker'],
  ['İLKER', 'ilker'],
  ['I\u0307lker', 'ilker'],
  ['\ufb01le', 'file'], // the "fi" ligature
  ['a\u00a0b', 'a b'],
  ['Straße', 'strasse'],
  ['ｍａｉｌ＠ＥＸＡＭＰＬＥ．ｃｏｍ', 'mail@example.com'],
];

test('a new name holds only what a reader can see', () => {
  for (const [text, what, visible] of TEXTS) assert.equal(isVisibleText(text), visible, what);
});

test('the key makes lookalikes one name and stays the same when applied again', () => {
  for (const [text, key] of KEYS) {
    assert.equal(nameKey(text), key, JSON.stringify(text));
    assert.equal(nameKey(nameKey(text)), key, `${JSON.stringify(text)} again`);
  }
});

describe('names over the wire', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  test('sign-up and team creation refuse hidden characters; lookalikes of a taken name are taken', async () => {
    const { client, user } = await signedIn(server, 'admin');
    client.emit('teamCreate', { teamName: 'Kartal', teamIcon: '1', myID: user.id });
    await client.next('teamCreate');
    let serial = 0;
    for (const [text, what, visible] of TEXTS.filter(([, , v]) => !v).concat([['ＡＤＭＩＮ', 'a full-width "admin"', true]])) {
      const name = `${text}${++serial}`;
      const signup = await connect(server);
      const username = visible ? text : name;
      const got = await signup.request('signup', { namesurname: 'Some One', username, password: 'secret', email: `n${serial}@example.com`,
        country: 'TR' });
      assert.equal(got, visible ? 'usernameInUse' : TEXT.hiddenCharacters, what);
      signup.close();
    }
    const other = await signedIn(server, 'founder2');
    const cases = [['Kar\u200btal', TEXT.teamNameHidden], ['\u202eKartal', TEXT.teamNameHidden], ['ＫＡＲＴＡＬ', 'teamNameInUse'],
      ['Kartal\u0085', TEXT.teamNameInvalid]];
    for (const [teamName, expected] of cases) {
      assert.equal(await other.client.request('teamCreate', { teamName, teamIcon: '2', myID: other.user.id }), expected, JSON.stringify(teamName));
    }
    const fields = [{ namesurname: 'Gizli\u200b Ad' }, { email: 'x\u200b@example.com' }, { country: 'T\u202eR' }];
    for (const over of fields) {
      const signup = await connect(server);
      const form = { namesurname: 'Some One', username: `field${++serial}`, password: 'secret', email: `f${serial}@example.com`, country: 'TR', ...over };
      assert.equal(await signup.request('signup', form), TEXT.hiddenCharacters, JSON.stringify(over));
      signup.close();
    }
    client.close();
    other.client.close();
  });
});

describe('the schema step that brings stored keys to NFKC', () => {
  let dir;
  let server;
  before(() => { dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ds-nfkc-')); });
  after(async () => {
    await server?.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  test('keeps every name, gives a newer lookalike a unique key and logs names a new one could not be', async () => {
    const file = path.join(dir, 'old.sqlite');
    const old = new Database(file);
    old.exec(MIGRATIONS.slice(0, 4).join(';\n'));
    old.exec('CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (4)');
    for (const step of MIGRATIONS.slice(5, 8)) old.exec(step);
    old.prepare('UPDATE schema_version SET version = 8').run();
    // the key of the schema before this one: no NFKC
    const oldKey = (text) => text.trim().normalize('NFC').replace(/[\u0130I\u0131i]\u0307?/g, 'i').toUpperCase().toLowerCase().normalize('NFC');
    const hash = await hashPassword('secret');
    const insert = old.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
        password_hash, coins, tickets, created_at) VALUES (?, ?, ?, ?, 'Old One', 'TR', ?, 0, 0, ?)`);
    const accounts = [['admin', 'admin@ornek.com'], ['ＡＤＭＩＮ', 'wide@ornek.com'], ['Gizli\u200bAd', 'gizli@ornek.com']];
    const ids = accounts.map(([u, e], i) => Number(insert.run(u, oldKey(u), e, oldKey(e), hash, 1000 + i).lastInsertRowid));
    old.prepare(`INSERT INTO teams (name, name_key, icon, owner_id, created_at) VALUES ('Ｋａｒｔａｌ', ?, 1, ?, 5)`)
      .run(oldKey('Ｋａｒｔａｌ'), ids[0]);
    old.close();

    server = await startServer({ dbPath: file });
    const keys = server.db.prepare('SELECT username, username_key FROM users ORDER BY id').all();
    assert.deepEqual(keys.map((r) => [r.username, r.username_key]),
      [['admin', 'admin'], ['ＡＤＭＩＮ', `admin @${ids[1]}`], ['Gizli\u200bAd', 'gizli\u200bad']]);
    assert.equal(server.db.prepare('SELECT name_key FROM teams').get().name_key, 'kartal');
    const warnings = server.logLines.filter((l) => l.includes('WARN'));
    assert.equal(warnings.filter((l) => l.includes(`account ${ids[1]} shares its username key "admin"`)).length, 1, warnings.join('\n'));
    assert.equal(warnings.filter((l) => l.includes(`account ${ids[2]} keeps its username "Gizli\\u200bAd"`)).length, 1, warnings.join('\n'));

    // every account still signs in by the name it has
    for (const [username, expected] of [['admin', 'admin'], ['wide@ornek.com', 'ＡＤＭＩＮ'], ['Gizli\u200bAd', 'Gizli\u200bAd']]) {
      const client = await connect(server);
      client.emit('signin', { type: 0, username, password: 'secret' });
      assert.equal((await client.next('signin')).data.u, expected, username);
      await hangUp(server, client);
    }
    // and the team's name is taken in every width
    const { client, user } = await signedIn(server, 'kurucu');
    assert.equal(await client.request('teamCreate', { teamName: 'KARTAL', teamIcon: '3', myID: user.id }), 'teamNameInUse');
    client.close();
  });
});
