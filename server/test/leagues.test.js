'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, signedIn, connect, scoreGoal } = require('./helpers');
const { standingAfter, winRate, pushResult, TABLE_SQL } = require('../src/leagues');

test('league points, promotion and relegation', () => {
  const cases = [
    // [league, points], result, [league, points] after
    [[25, 0], 'w', [25, 3]],
    [[25, 0], 'd', [25, 1]],
    [[25, 0], 'l', [25, 0]], // nothing below the bottom league
    [[25, 9], 'w', [24, 0]], // 12 points: one league up
    [[12, 11], 'd', [11, 0]],
    [[12, 4], 'l', [12, 3]],
    [[12, 0], 'l', [13, 6]], // a loss at 0 points: one league down
    [[1, 40], 'w', [1, 43]], // the top league keeps counting
    [[1, 0], 'l', [2, 6]],
  ];
  for (const [[league, points], result, [toLeague, toPoints]] of cases) {
    assert.deepEqual(standingAfter({ league, points }, result), { league: toLeague, points: toPoints }, `${league}/${points} ${result}`);
  }
});

test('recent results and win rate', () => {
  assert.equal(pushResult('', 'w'), 'w,');
  assert.equal(pushResult('l,d,', 'w'), 'w,l,d,');
  assert.equal(pushResult('l,l,l,l,l,', 'd'), 'd,l,l,l,l,');
  assert.deepEqual([winRate(0, 0), winRate(1, 3), winRate(2, 3), winRate(5, 5)], [0, 33.3, 66.7, 100]);
});

describe('league tables', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  // a league member straight in the database (no sign-up needed to fill a table)
  const addUser = (name, league, points, wins, country = 'US') => server.db.prepare(
    `INSERT INTO users (username, username_key, email, email_key, name_surname, country, password_hash, coins, tickets,
       created_at, league, league_points, wins) VALUES (?, ?, ?, ?, 'Some One', ?, 'x', 0, 0, 0, ?, ?, ?)`)
    .run(name, name.toLowerCase(), `${name}@t.test`, `${name.toLowerCase()}@t.test`, country, league, points, wins).lastInsertRowid;

  test('"userLeagues": the user\'s own league as the server holds it, ranked, at most 100 rows', async () => {
    const { client, user } = await signedIn(server, 'ranked');
    server.db.prepare('UPDATE users SET league = 7, league_points = 5, wins = 2 WHERE id = ?').run(user.id);
    addUser('top', 7, 9, 1, 'TR');
    addUser('sameA', 7, 5, 4);
    addUser('sameB', 7, 5, 4);
    for (let i = 0; i < 110; i++) addUser(`filler${i}`, 7, 0, 0);
    addUser('elsewhere', 8, 99, 99);
    client.emit('userLeagues', { leagueID: '25', myID: user.id }); // the client's "le" may be stale
    const { data } = await client.next('userLeagues');
    assert.equal(data.length, 100);
    assert.deepEqual(data.slice(0, 4).map((r) => r.u), ['top', 'sameA', 'sameB', 'ranked']);
    assert.equal(JSON.stringify(data[0]), '{"u":"top","ls":9,"w":1,"c":"TR"}');
    assert.ok(!data.some((r) => r.u === 'elsewhere'));
    client.close();
  });

  test('"allLeagues" and "allTeamLeagues" for any league 1 to 25; any other league is empty', async () => {
    addUser('leagueThree', 3, 1, 1);
    const client = await connect(server);
    client.emit('allLeagues', { leagueID: '3' });
    assert.equal(JSON.stringify(await client.next('allLeagues')), '{"data":[{"u":"leagueThree","ls":1,"w":1,"c":"US"}]}');
    client.emit('allLeagues', { leagueID: '2' });
    assert.equal(JSON.stringify(await client.next('allLeagues')), '{"data":[]}');
    for (const event of ['allLeagues', 'allTeamLeagues']) {
      for (const payload of [{ leagueID: '0' }, { leagueID: '26' }, { leagueID: 'abc' }, { leagueID: {} }, { leagueID: -1 }, {}]) {
        client.emit(event, payload);
        assert.equal(JSON.stringify(await client.next(event)), '{"data":[]}', `${event} ${JSON.stringify(payload)}`);
      }
    }
    client.emit('allLeagues', 'not an object');
    await client.none('allLeagues');
    client.close();
  });

  test('team tables are ranked by points, then wins, then the older team, at most 100 rows', async () => {
    const { user } = await signedIn(server, 'founder');
    const addTeam = (name, points, wins) => server.db.prepare(`INSERT INTO teams
        (name, name_key, icon, owner_id, league, league_points, wins, created_at) VALUES (?, ?, 2, ?, 12, ?, ?, 0)`)
      .run(name, name.toLowerCase(), user.id, points, wins);
    for (let i = 0; i < 105; i++) addTeam(`Dolgu${i}`, 1, i % 3);
    addTeam('Eski', 8, 4);
    addTeam('Yeni', 8, 4); // as good as the older team: ranked after it
    addTeam('Galip', 8, 5);
    addTeam('Lider', 9, 0);
    const client = await connect(server);
    client.emit('allTeamLeagues', { leagueID: 12 });
    const { data } = await client.next('allTeamLeagues');
    assert.equal(data.length, 100);
    assert.deepEqual(data.slice(0, 4).map((r) => r.u), ['Lider', 'Galip', 'Eski', 'Yeni']);
    assert.deepEqual(data.slice(4, 6).map((r) => r.w), [2, 2]);
    client.close();
  });

  test('the tables are read from their indexes, never sorted per request', () => {
    for (const sql of Object.values(TABLE_SQL)) {
      const plan = server.db.prepare(`EXPLAIN QUERY PLAN ${sql}`).all(7).map((r) => r.detail).join('; ');
      assert.match(plan, /USING (COVERING )?INDEX (users|teams)_league_rank \(league=\?\)/, plan);
      assert.doesNotMatch(plan, /TEMP B-TREE/, plan);
    }
  });

  test('team leagues, and the team keys of a member\'s user record', async () => {
    const { client, user } = await signedIn(server, 'captain');
    const teamId = server.db.prepare(`INSERT INTO teams (name, name_key, icon, owner_id, league, league_points, wins, created_at)
        VALUES ('Kartallar', 'kartallar', 4, ?, 20, 7, 3, 0)`).run(user.id).lastInsertRowid;
    client.emit('teamLeagues', { leagueID: 25, myID: -1 });
    assert.equal((await client.next('notification')).msg, 'youAreNotInTeam');
    server.db.prepare('UPDATE users SET team_id = ? WHERE id = ?').run(teamId, user.id);
    client.emit('teamLeagues', { leagueID: 25, myID: teamId });
    const row = `{"u":"Kartallar","ls":7,"w":3,"i":4,"id":${teamId}}`;
    assert.equal(JSON.stringify(await client.next('teamLeagues')), `{"data":[${row}]}`);
    client.emit('allTeamLeagues', { leagueID: '20' });
    assert.equal(JSON.stringify(await client.next('allTeamLeagues')), `{"data":[${row}]}`);

    client.emit('signout', {});
    await client.next('signout');
    client.emit('signin', { type: 0, username: 'captain', password: 'secret' });
    const { data } = await client.next('signin');
    const keys = Object.keys(data);
    assert.deepEqual(keys.slice(keys.indexOf('t')), ['t', 'tn', 'tl', 'to', 'tw', 'day', 'tp']);
    assert.deepEqual([data.t, data.tn, data.tl, data.to], [teamId, 'Kartallar', 20, user.id]);
    client.close();
  });
});

describe('team points from matches', () => {
  let server;
  // a 1 s match: the owner's "timeUp" is taken at once
  before(async () => { server = await startServer({ matchStartWait: 0.15, matchLength: 1, matchCountdown: 0 }); });
  after(() => server.stop());

  const team = (id) => server.db.prepare('SELECT league, league_points, wins, losses, last_matches FROM teams WHERE id = ?').get(id);
  const addTeam = (name, ownerId, league, points) => Number(server.db.prepare(`INSERT INTO teams
      (name, name_key, icon, owner_id, league, league_points, created_at) VALUES (?, ?, 0, ?, ?, ?, 0)`)
    .run(name, name.toLowerCase(), ownerId, league, points).lastInsertRowid);
  const join = (userId, teamId) => server.db.prepare('UPDATE users SET team_id = ? WHERE id = ?').run(teamId, userId);

  test('a won match promotes the winners\' team once, the losers\' team loses a point', async () => {
    // red: the first and third to find a match, blue: the second
    const players = [];
    for (let i = 0; i < 3; i++) players.push(await signedIn(server, `teamplay${i}`));
    const [owner, rival, mate] = players;
    const reds = addTeam('Kırmızılar', owner.user.id, 9, 10);
    const blues = addTeam('Maviler', rival.user.id, 25, 2);
    join(owner.user.id, reds);
    join(mate.user.id, reds);
    join(rival.user.id, blues);
    for (const p of players) {
      p.client.emit('matchFind', {});
      p.side = (await p.client.next('roomFound')).team;
    }
    assert.deepEqual(players.map((p) => p.side), ['red', 'blue', 'red']);
    let room;
    for (const p of players) {
      do room = (await p.client.next('roomUpdate')).room; while (room.s !== 'passive');
    }
    for (const p of players) p.client.emit('playerReady', { r: room.n });
    for (const p of players) await p.client.next('allPlayerReady');
    scoreGoal(owner, '0');
    owner.client.emit('goalFinish');
    owner.client.emit('timeUp', { status: '3', redGoal: '1', blueGoal: '0' });
    for (const p of players) await p.client.next('timeUp');

    assert.deepEqual(team(reds), { league: 8, league_points: 0, wins: 1, losses: 0, last_matches: 'w,' }, 'two winners, one win');
    assert.deepEqual(team(blues), { league: 25, league_points: 1, wins: 0, losses: 1, last_matches: 'l,' });
    players.forEach((p) => p.client.close());
  });
});
