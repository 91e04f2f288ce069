'use strict';
// The team module's queries on a large database: the plan SQLite chooses for each (an index, never a
// scan of users or teams), and how long the team requests take with that many rows. In-process, on an
// in-memory database.
//   node bench/team-queries.js      (USERS=200000 TEAMS=20000 by default)
const { openDatabase } = require('../src/db');
const { loadConfig } = require('../src/config');
const teams = require('../src/teams');
const { nameKey } = require('../src/names');
const { wordRows } = require('../src/teamsearch');

const USERS = Number(process.env.USERS ?? 200000);
const TEAMS = Number(process.env.TEAMS ?? 20000);
const ROUNDS = 2000;

const db = openDatabase(':memory:');
db.transaction(() => {
  const user = db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
      password_hash, coins, tickets, created_at, team_id, team_joined_at) VALUES (?, ?, ?, ?, 'Bir Oyuncu', 'TR', 'x',
      1000, 10, 0, ?, ?)`);
  const team = db.prepare(`INSERT INTO teams (name, name_key, icon, owner_id, league, league_points, wins, created_at)
      VALUES (?, ?, ?, ?, ?, ?, ?, 0)`);
  const request = db.prepare('INSERT INTO team_requests (team_id, user_id, created_at) VALUES (?, ?, ?)');
  const word = db.prepare('INSERT INTO team_words (text, team_id, word) VALUES (?, ?, ?)');
  for (let i = 1; i <= USERS; i++) {
    // every fourth user in a team, ten members a team at most
    const teamId = i % 4 === 0 && i / 4 <= TEAMS * 10 ? ((i / 4 - 1) % TEAMS) + 1 : -1;
    user.run(`oyuncu${i}`, `oyuncu${i}`, `o${i}@t.test`, `o${i}@t.test`, teamId, i);
  }
  for (let t = 1; t <= TEAMS; t++) {
    team.run(`Takım ${t}`, nameKey(`Takım ${t}`), t % 20, t * 4, 1 + (t % 25), t % 12, t % 30);
    for (const [text, n] of wordRows(nameKey(`Takım ${t}`))) word.run(text, t, n);
    // three users in no team (odd ids) ask each team
    for (let r = 0; r < 3; r++) request.run(t, ((t * 7 + r * 13) % (USERS / 2)) * 2 + 1, r);
  }
})();

// Every statement the module prepares, with the plan SQLite makes of it.
const statements = [];
const prepare = db.prepare.bind(db);
db.prepare = (sql) => {
  const statement = prepare(sql);
  statements.push(sql.replace(/\s+/g, ' ').trim());
  return statement;
};
// nobody is signed in, and the table-read rate (leagues.js) lets every request through
const teamModule = teams.create({ db, log: { info() {}, warn() {}, debug() {} }, config: loadConfig({}, { teamPrice: 0 }),
  sessions: { sessionOf: () => undefined }, leagues: { tableRead: () => true } });
db.prepare = prepare;
let scans = 0;
for (const sql of statements) {
  const named = [...sql.matchAll(/@(\w+)/g)].map((m) => m[1]);
  const args = named.length ? [Object.fromEntries(named.map((n) => [n, 'x']))]
    : Array.from({ length: (sql.match(/\?/g) ?? []).length }, () => 1);
  const plan = db.prepare(`EXPLAIN QUERY PLAN ${sql}`).all(...args).map((r) => r.detail);
  if (plan.some((d) => /^SCAN (users|teams|team_requests|team_words|w|t)\b/.test(d) && !/USING/.test(d))) scans++;
  console.log(`${sql.slice(0, 100)}\n    ${plan.join('\n    ') || '(no table read)'}`);
}

// Each request as the server runs it, on a user in a team (its owner) and on one without.
const answer = (userId) => ({ id: 'bench', data: { userId }, emit() {} });
const owner = 4; // owns team 1
const handler = (event) => teamModule.handlers[event][1];
const timed = (event, socket, payload) => {
  const start = process.hrtime.bigint();
  for (let i = 0; i < ROUNDS; i++) handler(event)(socket, payload);
  return Number(process.hrtime.bigint() - start) / 1e3 / ROUNDS;
};
console.log(`\n${USERS} users, ${TEAMS} teams; microseconds per request (mean of ${ROUNDS}):`);
console.log(`  teamShow ${timed('teamShow', answer(owner)).toFixed(1)}`);
console.log(`  teamList ${timed('teamList', answer(1)).toFixed(1)}`);
// a whole name; a later word (one team); a name's start that every team shares (all of them to rank)
console.log(`  teamFind, a whole name ${timed('teamFind', answer(1), { teamName: 'TAKIM 777' }).toFixed(1)}`);
console.log(`  teamFind, a later word ${timed('teamFind', answer(1), { teamName: '7777' }).toFixed(1)}`);
console.log(`  teamFind, "tak" (${TEAMS} teams match) ${timed('teamFind', answer(1), { teamName: 'tak' }).toFixed(1)}`);
console.log(`  teamJoin (refused: already asked) ${timed('teamJoin', answer(5), { teamID: '2' }).toFixed(1)}`);
console.log(`  sign-in waiting list ${(() => {
  const start = process.hrtime.bigint();
  for (let i = 0; i < ROUNDS; i++) teamModule.waitingText(1);
  return (Number(process.hrtime.bigint() - start) / 1e3 / ROUNDS).toFixed(1);
})()}`);
console.log(scans ? `${scans} statements scan a whole table` : 'no statement scans a whole table');
process.exitCode = scans ? 1 : 0;
