'use strict';
// What the attack harness (attacks.js) is made of: a game server run as its own process (this one, or
// the server of another checkout) with its memory and CPU sampled, accounts put straight into its
// database, socket.io-client connections from chosen loopback addresses, and the honest client that
// times its round trips while an attack runs. Linux only (/proc); loopback only.
const { spawn, execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { setTimeout: sleep } = require('node:timers/promises');
const Database = require('better-sqlite3');
const { io } = require('socket.io-client');

const CLOCK_TICKS = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
const HONEST_ADDRESS = '127.0.0.1';
const ROUND_TRIP_TIMEOUT_MS = 10000;
const ROUND_TRIP_EVERY_MS = 20;
const MAX_LOG_LINES = 20000; // the server's stderr lines kept for a case to look at; the rest are counted

// A password hash both this server and older ones verify (scrypt N 2^14, the cost before the current one).
function oldHash(password) {
  const salt = crypto.randomBytes(16);
  const hash = crypto.scryptSync(password, salt, 64, { N: 16384, r: 8, p: 1 });
  return ['scrypt', 16384, 8, 1, salt.toString('base64'), hash.toString('base64')].join('$');
}
const sha256 = (text) => crypto.createHash('sha256').update(text).digest('hex');

function cpuSeconds(pid) {
  // utime and stime are fields 14 and 15 of /proc/PID/stat, after the command name in parentheses
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS;
}

function rssMegabytes(pid) {
  const m = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/);
  return m ? Number(m[1]) / 1024 : 0;
}

// The game server of `serverDir` (a checkout's server/ folder) as a child process on a free port, its
// database the file `dbPath`; `env` its settings. Resolves once it listens.
async function startServerProcess(serverDir, dbPath, env = {}) {
  const child = spawn(process.execPath, [path.join(serverDir, 'src', 'index.js')], {
    env: { PATH: process.env.PATH, HOST: '127.0.0.1', PORT: '0', DB_PATH: dbPath, LOG_LEVEL: 'info', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const server = { child, pid: child.pid, dbPath, logLines: [], logBytes: 0, logCount: 0, exited: null };
  let partial = '';
  child.stderr.on('data', (chunk) => {
    server.logBytes += chunk.length;
    const lines = (partial + chunk).split('\n');
    partial = lines.pop();
    server.logCount += lines.length;
    for (const line of lines) if (server.logLines.length < MAX_LOG_LINES) server.logLines.push(line);
  });
  server.exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/[^\s]+)/);
      if (m) resolve(m[1]);
    });
    server.exited.then(({ code }) => reject(new Error(`server exited (${code}) before listening:\n${server.logLines.join('\n')}`)));
  });
  server.url = url;
  server.stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await server.exited;
  };
  return server;
}

// Samples the process's memory every 50 ms from start() to stop(), which gives { peakMb, cpuPercent }
// (of one core, over the time between them).
function sampler(pid) {
  let timer = null;
  let peak = 0;
  let startedAt = 0;
  let cpuAtStart = 0;
  const sample = () => {
    try {
      peak = Math.max(peak, rssMegabytes(pid));
    } catch {
      // the process is gone
    }
  };
  return {
    // The process's memory now, MB.
    current() {
      try {
        return rssMegabytes(pid);
      } catch {
        return NaN;
      }
    },
    start() {
      startedAt = Date.now();
      cpuAtStart = cpuSeconds(pid);
      sample();
      timer = setInterval(sample, 50);
    },
    stop() {
      clearInterval(timer);
      sample();
      let cpu = NaN;
      try {
        cpu = (100 * (cpuSeconds(pid) - cpuAtStart)) / ((Date.now() - startedAt) / 1000);
      } catch {
        // gone
      }
      return { peakMb: peak, cpuPercent: cpu };
    },
  };
}

// Accounts straight in the database of a running server (WAL lets both write), each with a
// remember-token, so that they sign in without a password hash. Resolves with [{ id, name, token }].
function seedAccounts(dbPath, names, { password = 'secret', league = 25, coins = 1000, tickets = 10 } = {}) {
  const db = new Database(dbPath);
  db.pragma('busy_timeout = 5000');
  const hash = oldHash(password);
  const insertUser = db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
      password_hash, coins, tickets, created_at, league) VALUES (?, ?, ?, ?, 'Deneme Hesabı', 'TR', ?, ?, ?, ?, ?)`);
  const insertToken = db.prepare('INSERT INTO remember_tokens (user_id, token_hash, created_at, last_used_at) VALUES (?, ?, ?, ?)');
  const now = Date.now();
  const accounts = db.transaction(() => names.map((name, i) => {
    const key = name.toLowerCase();
    const id = Number(insertUser.run(name, key, `${key}@seed.test`, `${key}@seed.test`, hash, coins, tickets, now + i, league).lastInsertRowid);
    const token = crypto.randomBytes(24).toString('base64url');
    insertToken.run(id, sha256(token), now, now);
    return { id, name, token };
  }))();
  db.close();
  return accounts;
}

// Reads the server's database: `fn(db)` on a connection of its own.
function readDatabase(dbPath, fn) {
  const db = new Database(dbPath, { readonly: true });
  db.pragma('busy_timeout = 5000');
  try {
    return fn(db);
  } finally {
    db.close();
  }
}

// A socket.io-client connection from `localAddress`; resolves once connected (rejects on a refusal).
function connect(url, { localAddress = HONEST_ADDRESS, timeout = 10000 } = {}) {
  const socket = io(url, { transports: ['websocket'], forceNew: true, reconnection: false, localAddress, timeout });
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', (err) => {
      socket.close();
      reject(err);
    });
  });
}

// The next `event` on `socket` (or the notification that refused it): its payload, or
// { refused: msg }; null after `ms`.
function answer(socket, event, ms = 15000) {
  return new Promise((resolve) => {
    const done = (value) => {
      clearTimeout(timer);
      socket.off(event, onEvent);
      socket.off('notification', onNote);
      resolve(value);
    };
    const onEvent = (payload) => done(payload ?? {});
    const onNote = (payload) => done({ refused: payload?.msg });
    const timer = setTimeout(() => done(null), ms);
    socket.once(event, onEvent);
    socket.once('notification', onNote);
  });
}

// The next `count` answers on `socket` to requests of `event` sent in a row (each its payload or
// { refused: msg }, in arrival order); those missing after `ms` are null.
function answers(socket, event, count, ms = 30000) {
  return new Promise((resolve) => {
    const got = [];
    const take = (value) => {
      got.push(value);
      if (got.length === count) done();
    };
    const onEvent = (payload) => take(payload ?? {});
    const onNote = (payload) => take({ refused: payload?.msg });
    const done = () => {
      clearTimeout(timer);
      socket.off(event, onEvent);
      socket.off('notification', onNote);
      while (got.length < count) got.push(null);
      resolve(got);
    };
    const timer = setTimeout(done, ms);
    socket.on(event, onEvent);
    socket.on('notification', onNote);
  });
}

// Signs `account` ({ name, token }) in on a new connection from `localAddress`: the socket, or throws.
async function signIn(url, account, { localAddress = HONEST_ADDRESS, password = account.token } = {}) {
  const socket = await connect(url, { localAddress });
  socket.emit('signin', { type: 0, username: account.name, password });
  const got = await answer(socket, 'signin');
  if (!got?.data) {
    socket.close();
    throw new Error(`sign-in of ${account.name} refused: ${JSON.stringify(got)}`);
  }
  socket.user = got.data;
  return socket;
}

// The honest client's round trips ("trainingPlay", answered to any signed-in connection) every 20 ms
// until stop(): { p50, p99, max (ms), samples, lost }.
function roundTrips(socket) {
  const samples = [];
  let lost = 0;
  let running = true;
  const loop = (async () => {
    while (running) {
      const started = process.hrtime.bigint();
      socket.emit('trainingPlay', {});
      const got = await answer(socket, 'trainingPlay', ROUND_TRIP_TIMEOUT_MS);
      if (got === null || got.refused) lost++;
      else samples.push(Number(process.hrtime.bigint() - started) / 1e6);
      await sleep(ROUND_TRIP_EVERY_MS);
    }
  })();
  return {
    async stop() {
      running = false;
      await loop;
      return summary(samples, lost);
    },
  };
}

// Percentiles over every round trip sent, a lost one counting as longer than any (Infinity, shown as
// more than the 10 s it was waited for).
function summary(samples, lost) {
  const sorted = [...samples, ...Array(lost).fill(Infinity)].sort((a, b) => a - b);
  const at = (q) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN);
  return { p50: at(0.5), p99: at(0.99), max: sorted.at(-1) ?? NaN, samples: samples.length, lost };
}

// The honest client (honest-client.js) in a process of its own, signed in as `account`; resolves once
// it times its round trips, with stop(), which resolves with their summary.
async function honestClient(url, account) {
  const child = spawn(process.execPath, [path.join(__dirname, 'honest-client.js'), url, account.name, account.token],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  let out = '';
  const lines = [];
  let wake = null;
  child.stdout.on('data', (d) => {
    out += d;
    const parts = out.split('\n');
    out = parts.pop();
    lines.push(...parts);
    wake?.();
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const nextLine = async () => {
    while (!lines.length) {
      const woken = new Promise((resolve) => { wake = resolve; });
      const code = await Promise.race([woken, exited.then((c) => ({ exited: c }))]);
      if (code?.exited !== undefined && !lines.length) throw new Error(`the honest client exited (${code.exited})`);
    }
    return lines.shift();
  };
  if ((await nextLine()) !== 'ready') throw new Error('the honest client did not start');
  let summary = null;
  return {
    async stop() {
      if (summary) return summary;
      child.stdin.write('stop\n');
      summary = JSON.parse(await nextLine(), (_key, v) => (v === 'Infinity' ? Infinity : v));
      await exited;
      return summary;
    },
  };
}

// A temporary folder for one case's database files, removed by the returned function.
function tempDir() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ds-attack-'));
  return { dir, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

module.exports = {
  startServerProcess, sampler, seedAccounts, readDatabase, connect, answer, answers, signIn, roundTrips, honestClient, summary,
  tempDir, sleep,
  HONEST_ADDRESS,
};
