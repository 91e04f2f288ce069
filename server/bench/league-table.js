'use strict';
// What a league table costs: USERS accounts in one league (and the same again spread over the other 24),
// then ROUNDS "userLeagues" answers to a signed-in member over Socket.IO on loopback, timed from the
// request to the answer. Also times the table's query alone, and the same query once without its index
// to show what the index saves. The server runs in-process on an in-memory database.
//   npm run bench:leagues      (USERS=100000 ROUNDS=300 by default)
const { performance } = require('node:perf_hooks');
const { createGameServer } = require('../src/server');
const { createLogger } = require('../src/log');
const { TABLE_SQL } = require('../src/leagues');
const { TestClient } = require('../test/helpers');

const USERS = Number(process.env.USERS ?? 100000);
const ROUNDS = Number(process.env.ROUNDS ?? 300);
const LEAGUE = 7;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
const ms = (v) => `${v.toFixed(3)} ms`;
function summary(times) {
  const s = [...times].sort((a, b) => a - b);
  return `median ${ms(percentile(s, 50))}, p99 ${ms(percentile(s, 99))}, max ${ms(s[s.length - 1])}`;
}

function fill(db) {
  const insert = db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
      password_hash, coins, tickets, created_at, league, league_points, wins) VALUES (?, ?, ?, ?, 'B', 'TR', 'x', 0, 0, 0, ?, ?, ?)`);
  db.transaction(() => {
    for (let i = 0; i < 2 * USERS; i++) {
      const league = i < USERS ? LEAGUE : 1 + (i % 25);
      const name = `u${i}`;
      insert.run(name, name, `${name}@b.test`, `${name}@b.test`, league, (i * 7919) % 12, (i * 104729) % 200);
    }
  })();
}

async function main() {
  const server = createGameServer({
    // no event rate limit: the rounds are sent back to back
    settings: { port: 0, dbPath: ':memory:', eventRateLimit: 0 },
    env: {},
    logger: createLogger('warn'),
  });
  const { port } = await server.start();
  const started = performance.now();
  fill(server.db);
  console.log(`${2 * USERS} accounts, ${USERS} of them in league ${LEAGUE}, made in ${(performance.now() - started).toFixed(0)} ms`);

  const client = await new TestClient(`http://127.0.0.1:${port}`).connected();
  client.emit('signup', { namesurname: 'Bench Mark', username: 'bench', password: 'secret', email: 'bench@b.test', country: 'TR' });
  await client.next('signup');
  client.emit('signin', { type: 0, username: 'bench', password: 'secret' });
  const { data: user } = await client.next('signin');
  server.db.prepare('UPDATE users SET league = ? WHERE id = ?').run(LEAGUE, user.id);

  const query = server.db.prepare(TABLE_SQL.users);
  const queryTimes = [];
  for (let i = 0; i < ROUNDS; i++) {
    const t = performance.now();
    query.all(LEAGUE);
    queryTimes.push(performance.now() - t);
  }
  const answerTimes = [];
  let rows = 0;
  for (let i = 0; i < ROUNDS; i++) {
    const t = performance.now();
    client.emit('userLeagues', { leagueID: String(LEAGUE), myID: user.id });
    rows = (await client.next('userLeagues')).data.length;
    answerTimes.push(performance.now() - t);
  }
  console.log(`"userLeagues" answer (${rows} rows), request to answer: ${summary(answerTimes)}`);
  console.log(`its query alone: ${summary(queryTimes)}`);

  server.db.exec('DROP INDEX users_league_rank');
  const unindexed = server.db.prepare(TABLE_SQL.users);
  const slow = [];
  for (let i = 0; i < 5; i++) {
    const t = performance.now();
    unindexed.all(LEAGUE);
    slow.push(performance.now() - t);
  }
  console.log(`the same query without users_league_rank (a sort of the league per request): ${summary(slow)}`);
  client.close();
  await server.stop();
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
