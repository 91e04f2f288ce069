'use strict';
// Opens the SQLite database and brings its schema up to date with ordered migration steps.
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');
const { nameKey, isVisibleText } = require('./names');
const { quote } = require('./log');
const { indexTeamWords } = require('./teamsearch');

// A key that no stored username or e-mail key can hold: the placeholder of a row while the keys
// are recomputed (usernames never hold control characters, e-mail keys always hold an "@").
const placeholderKey = (id) => `\u0000${id}`;

// Gives every account the keys of nameKey (names.js), oldest account first. When two accounts
// would share a key, the older keeps it and the newer gets "<key> @<id>", which no sign-up can
// take (a username has no "@", an e-mail address no space); the newer one can still sign in by
// its other name, or by that key. Each such case is logged.
function recomputeNameKeys(db, log) {
  const rows = db.prepare('SELECT id, username, email FROM users ORDER BY created_at, id').all();
  const park = db.prepare('UPDATE users SET username_key = ?, email_key = ? WHERE id = ?');
  for (const row of rows) park.run(placeholderKey(row.id), placeholderKey(row.id), row.id);

  const taken = { username: new Map(), email: new Map() }; // key -> id of the account holding it
  const keyFor = (row, column) => {
    const key = nameKey(row[column]);
    const holder = taken[column].get(key);
    if (holder === undefined) {
      taken[column].set(key, row.id);
      return key;
    }
    let unique = `${key} @${row.id}`;
    for (let n = 2; taken[column].has(unique); n++) unique = `${key} @${row.id}.${n}`;
    taken[column].set(unique, row.id);
    log?.warn(`account ${row.id} shares its ${column} key "${key}" with the older account ${holder}; ` +
      `it gets the key "${unique}"`);
    return unique;
  };
  for (const row of rows) park.run(keyFor(row, 'username'), keyFor(row, 'email'), row.id);
}

// The keys of `keyColumn` for the rows of `table` (oldest first) from the names in `nameColumn`, as
// nameKey (names.js) makes them now. A row whose key changes and meets an older row's gets
// "<key> @<id>", as in step 5; only those new clashes are logged, so a key that step 5 already made
// unique stays as it is, unlogged.
function refoldKeys(db, log, table, nameColumn, keyColumn, what) {
  const rows = db.prepare(`SELECT id, ${nameColumn} AS name, ${keyColumn} AS key FROM ${table} ORDER BY created_at, id`).all();
  const park = db.prepare(`UPDATE ${table} SET ${keyColumn} = ? WHERE id = ?`);
  const taken = new Map(); // key -> id of the row holding it
  const keys = rows.map((row) => {
    const key = nameKey(row.name);
    if (!taken.has(key)) {
      taken.set(key, row.id);
      return key;
    }
    let unique = `${key} @${row.id}`;
    for (let n = 2; taken.has(unique); n++) unique = `${key} @${row.id}.${n}`;
    taken.set(unique, row.id);
    if (unique !== row.key) {
      log?.warn(`${what} ${row.id} shares its ${nameColumn} key ${quote(key)} with the older ${what} ${taken.get(key)}; ` +
        `it gets the key ${quote(unique)}`);
    }
    return unique;
  });
  const changed = rows.map((row, i) => [row, keys[i]]).filter(([row, key]) => row.key !== key);
  for (const [row] of changed) park.run(placeholderKey(row.id), row.id);
  for (const [row, key] of changed) park.run(key, row.id);
}

// Step 9: the keys with NFKC, and a warning for each stored name that a new one could not be (hidden
// characters: names.js). Those names are kept; their owners sign in with them as before.
function refoldNamesWithNfkc(db, log) {
  refoldKeys(db, log, 'users', 'username', 'username_key', 'account');
  refoldKeys(db, log, 'users', 'email', 'email_key', 'account');
  refoldKeys(db, log, 'teams', 'name', 'name_key', 'team');
  for (const row of db.prepare('SELECT id, username, email, name_surname FROM users ORDER BY id').all()) {
    for (const column of ['username', 'email', 'name_surname']) {
      if (!isVisibleText(row[column])) {
        log?.warn(`account ${row.id} keeps its ${column} ${quote(row[column])}, which holds characters a new one may not`);
      }
    }
  }
  for (const row of db.prepare('SELECT id, name FROM teams ORDER BY id').all()) {
    if (!isVisibleText(row.name)) log?.warn(`team ${row.id} keeps its name ${quote(row.name)}, which holds characters a new one may not`);
  }
}

// Each step runs once, in order, inside a transaction; schema_version records the last step done.
// A step is SQL text or a function of (db, log). Never edit a step that has shipped: add a new one.
const MIGRATIONS = [
  // 1: accounts and their remember-tokens.
  `CREATE TABLE users (
     id             INTEGER PRIMARY KEY AUTOINCREMENT,
     username       TEXT    NOT NULL,
     username_key   TEXT    NOT NULL UNIQUE,
     email          TEXT    NOT NULL,
     email_key      TEXT    NOT NULL UNIQUE,
     name_surname   TEXT    NOT NULL,
     country        TEXT    NOT NULL,
     password_hash  TEXT    NOT NULL,
     coins          INTEGER NOT NULL,
     tickets        INTEGER NOT NULL,
     disc           TEXT    NOT NULL DEFAULT '0',
     bought_discs   TEXT    NOT NULL DEFAULT '0,',
     daily_day      INTEGER NOT NULL DEFAULT 0,
     team_id        INTEGER NOT NULL DEFAULT -1,
     created_at     INTEGER NOT NULL
   );
   CREATE TABLE remember_tokens (
     id           INTEGER PRIMARY KEY AUTOINCREMENT,
     user_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     token_hash   TEXT    NOT NULL UNIQUE,
     created_at   INTEGER NOT NULL,
     last_used_at INTEGER NOT NULL
   );
   CREATE INDEX remember_tokens_user ON remember_tokens(user_id);`,

  // 2: match statistics and league standing of each user.
  `ALTER TABLE users ADD COLUMN wins          INTEGER NOT NULL DEFAULT 0;
   ALTER TABLE users ADD COLUMN losses        INTEGER NOT NULL DEFAULT 0;
   ALTER TABLE users ADD COLUMN draws         INTEGER NOT NULL DEFAULT 0;
   ALTER TABLE users ADD COLUMN games         INTEGER NOT NULL DEFAULT 0;
   ALTER TABLE users ADD COLUMN last_matches  TEXT    NOT NULL DEFAULT '';
   ALTER TABLE users ADD COLUMN league        INTEGER NOT NULL DEFAULT 25;
   ALTER TABLE users ADD COLUMN league_points INTEGER NOT NULL DEFAULT 0;
   CREATE INDEX users_league_rank ON users(league, league_points DESC, wins DESC, id);`,

  // 3: finished matches and who played them.
  `CREATE TABLE matches (
     id            INTEGER PRIMARY KEY AUTOINCREMENT,
     room          TEXT    NOT NULL,
     red_goals     INTEGER NOT NULL,
     blue_goals    INTEGER NOT NULL,
     reported_red  INTEGER,
     reported_blue INTEGER,
     reason        TEXT    NOT NULL,
     ended_at      INTEGER NOT NULL
   );
   CREATE TABLE match_players (
     match_id INTEGER NOT NULL REFERENCES matches(id) ON DELETE CASCADE,
     user_id  INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     side     TEXT    NOT NULL,
     result   TEXT    NOT NULL,
     PRIMARY KEY (match_id, user_id)
   );`,

  // 4: teams, ranked in their own 25 leagues (team play itself comes later).
  `CREATE TABLE teams (
     id            INTEGER PRIMARY KEY AUTOINCREMENT,
     name          TEXT    NOT NULL,
     name_key      TEXT    NOT NULL UNIQUE,
     icon          INTEGER NOT NULL,
     owner_id      INTEGER NOT NULL REFERENCES users(id),
     league        INTEGER NOT NULL DEFAULT 25,
     league_points INTEGER NOT NULL DEFAULT 0,
     wins          INTEGER NOT NULL DEFAULT 0,
     losses        INTEGER NOT NULL DEFAULT 0,
     last_matches  TEXT    NOT NULL DEFAULT '',
     created_at    INTEGER NOT NULL
   );
   CREATE INDEX teams_league_rank ON teams(league, league_points DESC, wins DESC, id);`,

  // 5: username and e-mail keys trimmed, with the Turkish i letters as one (names.js).
  recomputeNameKeys,

  // 6: the economy: the last daily reward taken (day number in the reward time zone and its place in
  // the cycle) and the free tickets earned by adverts per day.
  `CREATE TABLE daily_rewards (
     user_id    INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
     last_day   INTEGER NOT NULL,
     last_index INTEGER NOT NULL,
     doubled    INTEGER NOT NULL DEFAULT 0
   );
   CREATE TABLE ticket_rewards (
     user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     day     INTEGER NOT NULL,
     count   INTEGER NOT NULL,
     PRIMARY KEY (user_id, day)
   );`,

  // 7: friendships, one row per direction so that either side's list is a primary-key range, and
  // friend requests, kept once declined so that a second answer can be told apart.
  `CREATE TABLE friendships (
     user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     friend_id  INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     created_at INTEGER NOT NULL,
     PRIMARY KEY (user_id, friend_id)
   ) WITHOUT ROWID;
   CREATE TABLE friend_requests (
     from_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     to_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     status     TEXT    NOT NULL CHECK (status IN ('pending', 'declined')),
     created_at INTEGER NOT NULL,
     PRIMARY KEY (from_id, to_id)
   ) WITHOUT ROWID;
   CREATE INDEX friend_requests_waiting ON friend_requests(to_id, status, created_at);`,

  // 8: team membership in joining order, join requests, and the teams' draws and goals.
  `ALTER TABLE users ADD COLUMN team_joined_at INTEGER NOT NULL DEFAULT 0;
   CREATE INDEX users_team ON users(team_id, team_joined_at, id);
   ALTER TABLE teams ADD COLUMN draws INTEGER NOT NULL DEFAULT 0;
   ALTER TABLE teams ADD COLUMN goals INTEGER NOT NULL DEFAULT 0;
   CREATE TABLE team_requests (
     team_id    INTEGER NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
     user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     created_at INTEGER NOT NULL,
     PRIMARY KEY (team_id, user_id)
   );
   CREATE INDEX team_requests_order ON team_requests(team_id, created_at, user_id);
   CREATE INDEX team_requests_user ON team_requests(user_id);`,

  // 9: username, e-mail and team name keys with NFKC (names.js); stored names a new one could not be are logged.
  refoldNamesWithNfkc,

  // 10: what keeps an inbox from being blocked (requestlimits.js): when a friend request was declined,
  // the join requests a team declined (until the wait is over), and each sender's requests of the day.
  `ALTER TABLE friend_requests ADD COLUMN answered_at INTEGER;
   CREATE TABLE team_declines (
     team_id     INTEGER NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
     user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     declined_at INTEGER NOT NULL,
     PRIMARY KEY (team_id, user_id)
   ) WITHOUT ROWID;
   CREATE INDEX team_declines_age ON team_declines(declined_at);
   CREATE TABLE request_counts (
     user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
     kind    TEXT    NOT NULL CHECK (kind IN ('friend', 'team')),
     day     INTEGER NOT NULL,
     count   INTEGER NOT NULL,
     PRIMARY KEY (user_id, kind)
   ) WITHOUT ROWID;`,

  // 11: a match is written when it starts (matchrecord.js). state: 'running', 'finished' or 'aborted';
  // while it runs, reason is '' and ended_at 0, and a member still playing has the result '' (an aborted
  // match's members who had not left get 'a'). server: "pid:instance" of the process that runs it;
  // paid: whether the member paid a ticket for it.
  `ALTER TABLE matches ADD COLUMN state TEXT NOT NULL DEFAULT 'finished';
   ALTER TABLE matches ADD COLUMN started_at INTEGER;
   ALTER TABLE matches ADD COLUMN server TEXT;
   ALTER TABLE match_players ADD COLUMN paid INTEGER NOT NULL DEFAULT 0;
   CREATE INDEX matches_running ON matches(state) WHERE state = 'running';`,

  // 12: the words of team names, for the search by the start of a name or of a word of it
  // (teamsearch.js): one row per word, the folded name from that word on.
  (db) => {
    db.exec(`CREATE TABLE team_words (
       text    TEXT    NOT NULL,
       team_id INTEGER NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
       word    INTEGER NOT NULL,
       PRIMARY KEY (text, team_id)
     ) WITHOUT ROWID;
     CREATE INDEX team_words_team ON team_words(team_id);`);
    indexTeamWords(db);
  },
];

function schemaVersion(db) {
  db.exec('CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)');
  const row = db.prepare('SELECT version FROM schema_version').get();
  if (row) return row.version;
  db.prepare('INSERT INTO schema_version (version) VALUES (0)').run();
  return 0;
}

function migrate(db, log) {
  const current = schemaVersion(db);
  if (current > MIGRATIONS.length) {
    throw new Error(`database schema version ${current} is newer than this server (${MIGRATIONS.length})`);
  }
  for (let version = current + 1; version <= MIGRATIONS.length; version++) {
    db.transaction(() => {
      const step = MIGRATIONS[version - 1];
      if (typeof step === 'function') step(db, log);
      else db.exec(step);
      db.prepare('UPDATE schema_version SET version = ?').run(version);
    })();
    log?.info(`database migrated to schema version ${version}`);
  }
  return MIGRATIONS.length;
}

// Opens (creating if missing) the database at `dbPath`, or an in-memory one for ":memory:".
function openDatabase(dbPath, log) {
  if (dbPath !== ':memory:') fs.mkdirSync(path.dirname(path.resolve(dbPath)), { recursive: true });
  const db = new Database(dbPath);
  db.pragma('foreign_keys = ON');
  if (dbPath !== ':memory:') {
    db.pragma('journal_mode = WAL');
    db.pragma('busy_timeout = 5000');
  }
  migrate(db, log);
  return db;
}

module.exports = { openDatabase, migrate, MIGRATIONS };
