'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, signedIn, connect, hangUp, scoreGoal } = require('./helpers');
const { nameProblem, iconNumber, teamOutcome } = require('../src/teams');

const PRICE = 300;
let serial = 0;
const fresh = (server, prefix = 'tm') => signedIn(server, `${prefix}${++serial}`);

// Creates a team for `owner` ({ client, user }) and resolves with its id.
async function createTeam(owner, name, icon = '4') {
  owner.client.emit('teamCreate', { teamName: name, teamIcon: icon, myID: owner.user.id });
  return (await owner.client.next('teamCreate')).data.id;
}

// The sign-in record of `who` on a new connection (the old one is hung up first).
async function signInAgain(server, who) {
  await hangUp(server, who.client);
  const client = await connect(server);
  client.emit('signin', { type: 0, username: who.user.u, password: 'secret' });
  const { data } = await client.next('signin');
  client.drain();
  who.client = client;
  return data;
}

test('team name, icon and team result rules', () => {
  const names = [
    ['', 'teamNameEmpty'], ['ab', 'teamNameMin3Character'], ['abc', null], ['Şğü', null],
    ['x'.repeat(24), null], ['x'.repeat(25), 'TAKIM ADI EN FAZLA 24 KARAKTER OLABİLİR'],
    ['Kar\ntal', 'TAKIM ADINDA KONTROL KARAKTERLERİ KULLANILAMAZ'], ['Kar\u0085tal', 'TAKIM ADINDA KONTROL KARAKTERLERİ KULLANILAMAZ'],
  ];
  for (const [name, problem] of names) assert.equal(nameProblem(name), problem, JSON.stringify(name));
  const icons = [['0', 0], ['19', 19], [7, 7], ['20', null], ['-1', null], [3.5, null]];
  for (const [value, icon] of icons) assert.equal(iconNumber(value), icon, String(value));

  const e = (side, result) => ({ userId: 1, side, result });
  assert.deepEqual(teamOutcome([e('red', 'l'), e('red', 'w')]), { side: 'red', result: 'w' }, 'a leaver does not spoil his side\'s win');
  assert.deepEqual(teamOutcome([e('blue', 'l'), e('blue', 'l')]), { side: 'blue', result: 'l' });
  assert.deepEqual(teamOutcome([e('blue', 'd')]), { side: 'blue', result: 'd' });
  assert.equal(teamOutcome([e('red', 'w'), e('blue', 'l')]), null, 'a team on both sides gets no result');
});

describe('teams', () => {
  let server;
  before(async () => { server = await startServer({ teamPrice: PRICE }); });
  after(() => server.stop());
  const teamRow = (id) => server.db.prepare('SELECT * FROM teams WHERE id = ?').get(id);
  const userRow = (id) => server.db.prepare('SELECT coins, team_id FROM users WHERE id = ?').get(id);

  test('the life cycle with three users: create, find, ask, accept, decline, banish, dismiss, and every refusal', async () => {
    const a = await fresh(server, 'sahip');
    const b = await fresh(server, 'uye');
    const c = await fresh(server, 'aday');

    // creation charges the server's price and answers the new balance and league
    a.client.emit('teamCreate', { teamName: ' Kartallar İzmir ', teamIcon: '4', myID: a.user.id });
    const created = await a.client.next('teamCreate');
    const teamId = created.data.id;
    // "to": the creator owns it from now on
    assert.equal(JSON.stringify(created), `{"data":{"id":${teamId},"coin":${a.user.co - PRICE},"tl":25,"to":${a.user.id}}}`);
    assert.equal(userRow(a.user.id).coins, a.user.co - PRICE);
    assert.equal(teamRow(teamId).name, 'Kartallar İzmir', 'stored trimmed');
    assert.equal(await a.client.request('teamCreate', { teamName: 'İkinci', teamIcon: '1', myID: a.user.id }), 'youAreInTeam');

    // found by name under Turkish-aware folding; the summary's lists are id lists
    const summary = `{"id":${teamId},"i":4,"n":"Kartallar İzmir","m":"${a.user.id},","w":"","l":25}`;
    b.client.emit('teamFind', { teamName: 'KARTALLAR izmir' });
    assert.equal(JSON.stringify(await b.client.next('teamFind')), `{"data":${summary}}`);
    assert.equal(await b.client.request('teamFind', { teamName: 'Kartallar Ankara' }), 'teamNotFound');

    // join requests: a notice to the asker, the whole list to the owner, no second request
    b.client.emit('teamJoin', { myID: b.user.id, teamID: String(teamId) });
    assert.equal((await b.client.next('notification')).msg, 'KATILMA İSTEĞİN GÖNDERİLDİ');
    assert.equal(JSON.stringify(await a.client.next('teamRequest')), `{"waiting":"${b.user.id},","to":${a.user.id}}`);
    assert.equal(await b.client.request('teamJoin', { myID: b.user.id, teamID: String(teamId) }), 'alreadySentRequest');
    assert.equal(await b.client.request('teamJoin', { myID: b.user.id, teamID: '999999' }), 'teamNotFound');
    c.client.emit('teamJoin', { myID: c.user.id, teamID: String(teamId) });
    await c.client.next('notification');
    assert.equal((await a.client.next('teamRequest')).waiting, `${b.user.id},${c.user.id},`);
    assert.equal(await a.client.request('teamJoin', { myID: a.user.id, teamID: String(teamId) }), 'youAreInTeam');

    // the owner's sign-in record carries the team keys and the waiting list
    const record = await signInAgain(server, a);
    assert.deepEqual([record.t, record.tn, record.tl, record.to, record.tw],
      [teamId, 'Kartallar İzmir', 25, a.user.id, `${b.user.id},${c.user.id},`]);

    // no one but the owner decides, and only for his own team
    const ownerOnly = 'BUNU YALNIZCA TAKIMIN SAHİBİ YAPABİLİR';
    const accept = { teamID: String(teamId), userID: String(b.user.id) };
    assert.equal(await c.client.request('teamAccept', accept), 'youAreNotInTeam', 'an outsider accepting');
    assert.equal(await a.client.request('teamAccept', { ...accept, teamID: String(teamId + 1) }), ownerOnly, 'a forged "teamID"');
    assert.equal(await a.client.request('teamDecline', { teamID: '-1', userID: String(c.user.id) }), ownerOnly);
    assert.equal(userRow(b.user.id).team_id, -1);

    a.client.emit('teamAccept', accept);
    const accepted = `{"userID":${b.user.id},"teamID":${teamId},"tl":25,"tn":"Kartallar İzmir"}`;
    assert.equal(JSON.stringify(await a.client.next('teamAccept')), accepted);
    assert.equal(JSON.stringify(await b.client.next('teamAccept')), accepted, 'the accepted user hears it live');
    assert.equal(userRow(b.user.id).team_id, teamId);
    assert.equal(await a.client.request('teamAccept', accept), 'KATILMA İSTEĞİ BULUNAMADI');

    // a member may neither accept, decline, banish nor dismiss
    assert.equal(await b.client.request('teamDecline', { teamID: String(teamId), userID: String(c.user.id) }), ownerOnly);
    assert.equal(await b.client.request('teamBanishUser', { userID: String(a.user.id) }), ownerOnly, 'a member banishing');
    assert.equal(await b.client.request('teamDismiss', { myID: b.user.id }), ownerOnly);
    assert.ok(teamRow(teamId));

    a.client.emit('teamDecline', { teamID: String(teamId), userID: String(c.user.id) });
    assert.equal(JSON.stringify(await a.client.next('teamDecline')), `{"userID":${c.user.id}}`);
    assert.equal(JSON.stringify(await c.client.next('teamDecline')), `{"userID":${c.user.id}}`, 'a copy naming himself');

    // the team record: waiting users (none left), then the members in joining order, owner first
    a.client.emit('teamShow', { myID: a.user.id });
    assert.equal(JSON.stringify(await a.client.next('teamShow')),
      `{"data":{"i":4,"n":"Kartallar İzmir","l":25,"o":${a.user.id},"tg":0,"wi":0,"lo":0,"dr":0,"w":[],` +
      `"m":[{"id":${a.user.id},"n":"${a.user.u}","lm":""},{"id":${b.user.id},"n":"${b.user.u}","lm":""}]}}`);
    assert.equal(await c.client.request('teamShow', { myID: c.user.id }), 'youAreNotInTeam');

    // banish: never the owner himself, never someone outside the team
    assert.equal(await a.client.request('teamBanishUser', { userID: String(a.user.id) }), 'TAKIM SAHİBİ TAKIMDAN ÇIKARILAMAZ');
    assert.equal(await a.client.request('teamBanishUser', { userID: String(c.user.id) }), 'userNotFound');
    a.client.emit('teamBanishUser', { userID: String(b.user.id) });
    assert.equal(JSON.stringify(await a.client.next('teamBanishUser')), `{"id":${b.user.id}}`);
    assert.equal(JSON.stringify(await b.client.next('teamBanish')), '{"tn":"Kartallar İzmir"}');
    assert.equal((await signInAgain(server, b)).t, -1);

    // dismiss: the team and its name are gone
    a.client.emit('teamDismiss', { myID: a.user.id });
    assert.equal(JSON.stringify(await a.client.next('teamDismiss')), '{"waiting":"","tn":"Kartallar İzmir"}');
    assert.equal(teamRow(teamId), undefined);
    assert.equal(userRow(a.user.id).team_id, -1);
    assert.equal(await b.client.request('teamFind', { teamName: 'Kartallar İzmir' }), 'teamNotFound');
    assert.equal(await a.client.request('teamDismiss', { myID: a.user.id }), 'youAreNotInTeam');
    for (const p of [a, b, c]) p.client.close();
  });

  test('a creation that breaks a rule is refused with its code and changes nothing', async () => {
    const owner = await fresh(server);
    await createTeam(owner, 'İstanbul Yıldızları');
    const user = await fresh(server);
    const cases = [
      [{ teamName: '   ', teamIcon: '1' }, 'teamNameEmpty'],
      [{ teamName: 'ab', teamIcon: '1' }, 'teamNameMin3Character'],
      [{ teamName: 'x'.repeat(25), teamIcon: '1' }, 'TAKIM ADI EN FAZLA 24 KARAKTER OLABİLİR'],
      [{ teamName: 'Yeni\u0007Takım', teamIcon: '1' }, 'TAKIM ADINDA KONTROL KARAKTERLERİ KULLANILAMAZ'],
      [{ teamName: 'ISTANBUL yildizlari', teamIcon: '1' }, 'teamNameInUse'],
      [{ teamName: 'Yeni Takım', teamIcon: '20' }, 'pleaseSelectTeamIcon'],
    ];
    for (const [payload, code] of cases) {
      assert.equal(await user.client.request('teamCreate', { ...payload, myID: user.user.id }), code, JSON.stringify(payload));
    }
    // not enough coins for the price
    server.db.prepare('UPDATE users SET coins = ? WHERE id = ?').run(PRICE - 1, user.user.id);
    assert.equal(await user.client.request('teamCreate', { teamName: 'Yeni Takım', teamIcon: '1', myID: user.user.id }), 'notEnoughCoin');
    assert.deepEqual(userRow(user.user.id), { coins: PRICE - 1, team_id: -1 });
    // a payload of the wrong kinds is dropped
    user.client.emit('teamCreate', { teamName: 5, teamIcon: {}, myID: user.user.id });
    await user.client.none('teamCreate');
    assert.equal(server.db.prepare('SELECT count(*) AS c FROM teams WHERE owner_id = ?').get(user.user.id).c, 0);
    owner.client.close();
    user.client.close();
  });

  test('at most 30 members: a full team takes no request and no acceptance', async () => {
    const owner = await fresh(server);
    const teamId = await createTeam(owner, 'Kalabalık');
    const late = await fresh(server);
    const later = await fresh(server);
    for (const p of [late, later]) {
      p.client.emit('teamJoin', { myID: p.user.id, teamID: String(teamId) });
      await p.client.next('notification');
    }
    owner.client.drain();
    // 28 more members straight in the database: 29 with the owner
    const add = server.db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
        password_hash, coins, tickets, created_at, team_id) VALUES (?, ?, ?, ?, 'Bir Üye', 'TR', 'x', 0, 0, 0, ?)`);
    for (let i = 0; i < 28; i++) add.run(`kalabalik${i}`, `kalabalik${i}`, `k${i}@t.test`, `k${i}@t.test`, teamId);

    owner.client.emit('teamAccept', { teamID: String(teamId), userID: String(late.user.id) });
    await owner.client.next('teamAccept');
    assert.equal(await owner.client.request('teamAccept', { teamID: String(teamId), userID: String(later.user.id) }), 'teamFull');
    assert.equal(userRow(later.user.id).team_id, -1);
    const outsider = await fresh(server);
    assert.equal(await outsider.client.request('teamJoin', { myID: outsider.user.id, teamID: String(teamId) }), 'teamFull');
    outsider.client.emit('teamFind', { teamName: 'Kalabalık' });
    assert.equal((await outsider.client.next('teamFind')).data.m.split(',').length - 1, 30);
    for (const p of [owner, late, later, outsider]) p.client.close();
  });

  test('accepting one request ends the user\'s other requests; their owners get their shorter lists', async () => {
    const first = await fresh(server);
    const second = await fresh(server);
    const firstTeam = await createTeam(first, 'Birinci Takım');
    const secondTeam = await createTeam(second, 'İkinci Takım');
    const asker = await fresh(server);
    for (const teamId of [firstTeam, secondTeam]) {
      asker.client.emit('teamJoin', { myID: asker.user.id, teamID: String(teamId) });
      await asker.client.next('notification');
    }
    await first.client.next('teamRequest');
    await second.client.next('teamRequest');
    first.client.emit('teamAccept', { teamID: String(firstTeam), userID: String(asker.user.id) });
    await first.client.next('teamAccept');
    assert.equal(JSON.stringify(await second.client.next('teamRequest')), `{"waiting":"","to":${second.user.id}}`);
    assert.equal(await second.client.request('teamAccept', { teamID: String(secondTeam), userID: String(asker.user.id) }),
      'KATILMA İSTEĞİ BULUNAMADI');
    for (const p of [first, second, asker]) p.client.close();
  });

  test('leaving: a member goes, an owner hands the team to the longest member, an owner alone dismisses it', async () => {
    const owner = await fresh(server);
    const teamId = await createTeam(owner, 'Ayrılanlar');
    const members = [await fresh(server), await fresh(server)];
    for (const m of members) {
      m.client.emit('teamJoin', { myID: m.user.id, teamID: String(teamId) });
      await m.client.next('notification');
      owner.client.emit('teamAccept', { teamID: String(teamId), userID: String(m.user.id) });
      await owner.client.next('teamAccept');
    }
    const waiting = await fresh(server);
    waiting.client.emit('teamJoin', { myID: waiting.user.id, teamID: String(teamId) });
    await waiting.client.next('notification');

    owner.client.emit('teamLeave', { myID: owner.user.id });
    assert.equal(JSON.stringify(await owner.client.next('teamLeave')), '{}');
    assert.equal(teamRow(teamId).owner_id, members[0].user.id);
    assert.equal(JSON.stringify(await members[0].client.next('teamRequest')),
      `{"waiting":"${waiting.user.id},","to":${members[0].user.id}}`, 'the new owner gets the waiting list and is named owner');
    assert.equal((await signInAgain(server, members[0])).to, members[0].user.id);

    members[1].client.emit('teamLeave', { myID: members[1].user.id });
    await members[1].client.next('teamLeave');
    assert.equal(userRow(members[1].user.id).team_id, -1);
    assert.equal(teamRow(teamId).owner_id, members[0].user.id);

    members[0].client.emit('teamLeave', { myID: members[0].user.id });
    await members[0].client.next('teamLeave');
    assert.equal(teamRow(teamId), undefined, 'the last member leaving dismisses it');
    assert.equal(server.db.prepare('SELECT count(*) AS c FROM team_requests WHERE team_id = ?').get(teamId).c, 0);
    for (const p of [owner, ...members, waiting]) p.client.close();
  });

  test('a dismissal reaches every member live', async () => {
    const owner = await fresh(server);
    const teamId = await createTeam(owner, 'Dağılanlar');
    const member = await fresh(server);
    member.client.emit('teamJoin', { myID: member.user.id, teamID: String(teamId) });
    await member.client.next('notification');
    owner.client.emit('teamAccept', { teamID: String(teamId), userID: String(member.user.id) });
    await member.client.next('teamAccept');
    owner.client.emit('teamDismiss', { myID: owner.user.id });
    assert.equal(JSON.stringify(await member.client.next('teamDismiss')), '{"waiting":"","tn":"Dağılanlar"}');
    assert.equal(userRow(member.user.id).team_id, -1);
    owner.client.close();
    member.client.close();
  });

  test('"teamList": team summaries in league order, each with its member and waiting id lists', async () => {
    const owner = await fresh(server);
    const teamId = await createTeam(owner, 'Listedeki', '7');
    server.db.prepare('UPDATE teams SET league = 1 WHERE id = ?').run(teamId);
    const asker = await fresh(server);
    asker.client.emit('teamJoin', { myID: asker.user.id, teamID: String(teamId) });
    await asker.client.next('notification');
    asker.client.emit('teamList', { myID: asker.user.id });
    const { data } = await asker.client.next('teamList');
    assert.ok(data.length <= 50);
    assert.equal(JSON.stringify(data[0]),
      `{"id":${teamId},"i":7,"n":"Listedeki","m":"${owner.user.id},","w":"${asker.user.id},","l":1}`);
    for (const p of [owner, asker]) p.client.close();
  });

  test('team requests before a sign-in get "pleaseLogin"; malformed ones are dropped', async () => {
    const anonymous = await connect(server);
    for (const event of ['teamShow', 'teamList', 'teamLeave', 'teamDismiss']) {
      assert.equal(await anonymous.request(event, {}), 'pleaseLogin', event);
    }
    anonymous.close();
    const user = await fresh(server);
    const bad = [{ teamID: {}, userID: '1' }, { teamID: '1', userID: 'x' }, { teamName: ['a'] }, { userID: Infinity }, 'text', 7];
    for (const event of ['teamAccept', 'teamDecline', 'teamBanishUser', 'teamFind', 'teamJoin']) {
      for (const payload of bad) user.client.emit(event, payload);
    }
    user.client.emit('teamShow', { myID: user.user.id });
    assert.equal((await user.client.next('notification')).msg, 'youAreNotInTeam', 'still answering');
    assert.deepEqual(server.logLines.filter((l) => l.includes('failed')), []);
    user.client.close();
  });
});

describe('team search', () => {
  let server;
  before(async () => { server = await startServer({ teamPrice: 0 }); });
  after(() => server.stop());

  test('finds one team by the start of its name or of a word of it, Turkish-folded, the best match first', async () => {
    const names = ['Yeni İstanbul Spor', 'İstanbul Kartalları', 'Kartal', 'Kartal-Spor Kulübü', 'Kartallar',
      'Dağ Kartalı', 'Kır Kartalı', '★★★'];
    const ids = {};
    for (const name of names) ids[name] = await createTeam(await fresh(server, 'arayan'), name);
    // of two equal matches the team higher in the team list comes first
    server.db.prepare('UPDATE teams SET league = 3 WHERE id = ?').run(ids['Kır Kartalı']);
    const searcher = await fresh(server, 'arayan');
    const cases = [
      ['kartal', 'Kartal'], // the whole name
      ['KARTAL SPOR', 'Kartal-Spor Kulübü'], // a name that starts with these whole words
      ['  kartall ', 'Kartallar'], // a name that starts so, before "kartallari", a later word's start
      ['İSTANBUL', 'İstanbul Kartalları'], // the start of a name before a later word ("Yeni İstanbul")
      ['ıstanbul spor', 'Yeni İstanbul Spor'], // later words, the Turkish i letters as one
      ['kartalı', 'Kır Kartalı'], // a later whole word, in two teams: the higher league, though the newer
      ['kar', 'Kartal'], // three names start so: the least left over
      ['spo', 'Yeni İstanbul Spor'], // later words' starts only: "spor" before "spor kulubu"
      ['KULÜ', 'Kartal-Spor Kulübü'],
      ['★★★', '★★★'], // a name without a word: by the whole of it
    ];
    for (const [text, name] of cases) {
      searcher.client.emit('teamFind', { teamName: text });
      const { data } = await searcher.client.next('teamFind');
      assert.equal(data.n, name, text);
      assert.equal(data.id, ids[name], text);
    }
    for (const text of ['Ankara', 'tal', '-- .', '★★', 'x'.repeat(65)]) {
      assert.equal(await searcher.client.request('teamFind', { teamName: text }), 'teamNotFound', text);
    }
    // a dismissed team is found no more
    server.db.prepare('DELETE FROM teams WHERE id = ?').run(ids.Kartal);
    searcher.client.emit('teamFind', { teamName: 'kartal' });
    assert.equal((await searcher.client.next('teamFind')).data.n, 'Kartal-Spor Kulübü');
    // the search reads one range of the words' primary key
    const plan = server.db.prepare(`EXPLAIN QUERY PLAN SELECT w.team_id FROM team_words w JOIN teams t ON t.id = w.team_id
        WHERE w.text >= 'kar' AND w.text < 'kar' || char(1114111)`).all().map((r) => r.detail);
    assert.ok(plan.some((d) => /^SEARCH w USING PRIMARY KEY \(text>\? AND text<\?\)/.test(d)), plan.join('; '));
    searcher.client.close();
  });

  test('the words of teams made before the search are indexed when the schema is brought up to date', () => {
    const { openDatabase, migrate } = require('../src/db');
    const db = openDatabase(':memory:');
    db.exec('DROP TABLE team_words; UPDATE schema_version SET version = 11');
    db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country, password_hash,
        coins, tickets, created_at) VALUES ('eski', 'eski', 'e@t.test', 'e@t.test', 'E K', 'TR', 'x', 0, 0, 0)`).run();
    db.prepare(`INSERT INTO teams (name, name_key, icon, owner_id, created_at) VALUES ('Eski Dostlar', 'eski dostlar', 1, 1, 0)`).run();
    migrate(db);
    assert.deepEqual(db.prepare('SELECT text, word FROM team_words ORDER BY word').all(),
      [{ text: 'eski dostlar', word: 0 }, { text: 'dostlar', word: 1 }]);
    db.close();
  });
});

describe('team results from matches', () => {
  let server;
  // a 1 s match: the owner's "timeUp" is taken at once
  before(async () => { server = await startServer({ teamPrice: 0, matchStartWait: 0, matchLength: 1, matchCountdown: 0 }); });
  after(() => server.stop());

  // Two players in two teams play one match; red (the owner) wins 2:1.
  test('a finished match counts for each team that played it, and the team leagues rank them', async () => {
    const red = await fresh(server, 'kirmizi');
    const blue = await fresh(server, 'mavi');
    const redTeam = await createTeam(red, 'Kırmızılar', '1');
    const blueTeam = await createTeam(blue, 'Maviler', '2');
    for (const p of [red, blue]) {
      p.client.emit('matchFind', { myID: p.user.id });
      await p.client.next('roomFound');
    }
    let room;
    for (const p of [red, blue]) {
      for (;;) {
        ({ room } = await p.client.next('roomUpdate'));
        if (room.s === 'passive') break;
      }
    }
    assert.equal(room.red[0].tn, 'Kırmızılar');
    for (const p of [red, blue]) p.client.emit('playerReady', { r: room.n });
    for (const p of [red, blue]) await p.client.next('allPlayerReady');
    for (const side of ['0', '1', '0']) {
      scoreGoal(red, side);
      await red.client.next('goal');
      red.client.emit('goalFinish');
      await red.client.next('goalFinish');
    }
    red.client.emit('timeUp', { status: '3', redGoal: '2', blueGoal: '1' });
    await blue.client.next('timeUp');

    const row = (id) => server.db.prepare('SELECT wins, losses, draws, goals, league_points, last_matches FROM teams WHERE id = ?').get(id);
    assert.deepEqual(row(redTeam), { wins: 1, losses: 0, draws: 0, goals: 2, league_points: 3, last_matches: 'w,' });
    assert.deepEqual(row(blueTeam), { wins: 0, losses: 1, draws: 0, goals: 1, league_points: 0, last_matches: 'l,' });

    blue.client.emit('teamLeagues', { leagueID: 25, myID: blueTeam });
    const { data } = await blue.client.next('teamLeagues');
    assert.deepEqual(data.slice(0, 2), [
      { u: 'Kırmızılar', ls: 3, w: 1, i: 1, id: redTeam },
      { u: 'Maviler', ls: 0, w: 0, i: 2, id: blueTeam },
    ]);
    red.client.emit('teamShow', { myID: red.user.id });
    const { data: record } = await red.client.next('teamShow');
    assert.deepEqual([record.tg, record.wi, record.lo, record.dr, record.m[0].lm], [2, 1, 0, 0, 'w,']);
    red.client.close();
    blue.client.close();
  });
});
