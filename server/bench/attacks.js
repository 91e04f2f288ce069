'use strict';
// The attack harness: each attack below runs against a game server process (a fresh one per attack,
// on a database file of its own) while an honest signed-in client from another address times its
// round trips. Every attack gives its outcome: what the honest client, the room or the victim got;
// test/attacks.test.js runs them at a reduced size and asserts each outcome; run on its own, the
// harness prints the honest client's p50/p99 and the server's peak memory and CPU under each attack.
//
//   npm run bench:attacks                      every attack at full size against this server
//   node bench/attacks.js --server DIR         against the server in DIR (another checkout's server/;
//                                              it needs its node_modules, a link to this one's will do)
//   node bench/attacks.js --reduced            the sizes the test uses
//   node bench/attacks.js --only a,b --json F  some attacks; the results also as JSON in F
//
// Attackers connect from 127.0.0.x addresses of their own (loopback takes any), the honest client from
// 127.0.0.1, so budgets per address tell them apart as they would on the internet. The honest client
// runs in a process of its own (honest-client.js), so the attackers' work here never delays it.
const http = require('node:http');
const path = require('node:path');
const fs = require('node:fs');
const {
  startServerProcess, sampler, seedAccounts, readDatabase, connect, answer, answers, signIn, honestClient, tempDir, sleep,
} = require('./attack-kit');
const { rawSocket } = require('../test/rawsocket');

const TOO_MANY = 'ÇOK FAZLA DENEME YAPTINIZ. LÜTFEN BİRAZ SONRA TEKRAR DENEYİN';
const JOIN_SENT = 'KATILMA İSTEĞİN GÖNDERİLDİ';
const FORGED = '2030-01-01T00:00:00.000Z INFO user 1 signed in on forged';
// A JSON object that throws when converted to a number or a text.
const POISON_LEAGUE = '42["allLeagues",{"leagueID":{"valueOf":1,"toString":1}}]';
const BASE_ENV = { MATCH_START_WAIT: '600' };

const names = (prefix, n) => Array.from({ length: n }, (_, i) => `${prefix}${i}`);
const tally = (list) => list.reduce((t, x) => ({ ...t, [x]: (t[x] ?? 0) + 1 }), {});
const answerText = (a) => (a === null ? 'no answer' : a.refused ?? 'answered');

// `count` socket.io-client connections from `localAddress`, opened `parallel` at a time; the refused
// ones are left out.
async function connections(url, count, localAddress, parallel = 50) {
  const open = [];
  for (let i = 0; i < count; i += parallel) {
    const batch = Array.from({ length: Math.min(parallel, count - i) }, () => connect(url, { localAddress }).catch(() => null));
    open.push(...(await Promise.all(batch)).filter(Boolean));
  }
  return open;
}

// POST /ads/views from `localAddress`, as the client's advertising layer starts a view: the status.
function startViewOverHttp(url, session, localAddress) {
  const query = new URLSearchParams({ game: '0000000', placement: 'rewardedVideo', session });
  return new Promise((resolve, reject) => {
    const req = http.request(`${url}/ads/views?${query}`, { method: 'POST', localAddress, agent: false }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode));
    });
    req.on('error', reject);
    req.end();
  });
}

// Users (and teams) that fill league 25's tables with 100 rows of long names: about 6 KB an answer.
function fillLeague(dbPath) {
  const owners = seedAccounts(dbPath, names('tablo', 100).map((n) => n.padEnd(24, 'x')));
  const Database = require('better-sqlite3');
  const db = new Database(dbPath);
  db.pragma('busy_timeout = 5000');
  const team = db.prepare(`INSERT INTO teams (name, name_key, icon, owner_id, league, created_at) VALUES (?, ?, 1, ?, 25, 0)`);
  db.transaction(() => owners.forEach((o, i) => team.run(`Takım ${i}`.padEnd(24, 'x'), `takım ${i}`.padEnd(24, 'x'), o.id)))();
  db.close();
}

const ATTACKS = [
  {
    name: 'guesses',
    title: 'a burst of 100 concurrent password guesses on one account, the right one after them',
    env: () => ({ SIGNIN_LIMIT_WINDOW: '3' }),
    async attack({ server, dbPath }) {
      const [victim] = seedAccounts(dbPath, ['kurban']);
      const guessers = await connections(server.url, 10, '127.0.0.66');
      const late = await connect(server.url, { localAddress: '127.0.0.66' });
      const replies = guessers.map((s) => answers(s, 'signin', 10));
      guessers.forEach((s) => {
        for (let i = 0; i < 10; i++) s.emit('signin', { type: 0, username: victim.name, password: `tahmin${i}` });
      });
      await sleep(30); // the burst has reached the server: the right one comes after the limit
      late.emit('signin', { type: 0, username: victim.name, password: 'secret' });
      const rightOne = await answer(late, 'signin');
      const guesses = (await Promise.all(replies)).flat().map((a) => (a?.refused === 'wrongPassword' ? 'checked' : answerText(a)));
      for (const s of [...guessers, late]) s.close();
      await sleep(3500); // the window has passed
      const again = await connect(server.url, { localAddress: '127.0.0.66' });
      again.emit('signin', { type: 0, username: victim.name, password: 'secret' });
      const afterWindow = await answer(again, 'signin');
      again.close();
      return {
        checked: tally(guesses).checked ?? 0,
        rightOneAfterLimit: rightOne?.data ? 'signed in' : answerText(rightOne),
        rightOneAfterWindow: afterWindow?.data ? 'signed in' : answerText(afterWindow),
      };
    },
    expect: (o) => ({ 'at most the limit (5) checked': o.checked <= 5, 'the right one after the limit refused': o.rightOneAfterLimit === TOO_MANY,
      'it signs in once the window has passed': o.rightOneAfterWindow === 'signed in' }),
  },
  {
    name: 'never-reading',
    title: '10 connections that flood "allLeagues" and never read (pings answered blindly)',
    seconds: (full) => (full ? 30 : 4),
    async setup({ dbPath }) { fillLeague(dbPath); },
    async attack({ server, full }) {
      const sinks = await Promise.all(Array.from({ length: 10 }, () => rawSocket(server.url, { localAddress: '127.0.0.67' })));
      const closed = sinks.map(() => false);
      sinks.forEach((s, i) => s.closed.then(() => { closed[i] = true; }));
      for (const s of sinks) s.stopReading();
      const end = Date.now() + this.seconds(full) * 1000;
      while (Date.now() < end) {
        for (const s of sinks) if (s.ws.readyState === 1) for (let i = 0; i < 5; i++) s.emit('allLeagues', { leagueID: 25 });
        await sleep(10);
      }
      const closedByServer = closed.filter(Boolean).length;
      for (const s of sinks) s.close();
      return { closedByServer };
    },
    expect: (o, r) => ({ 'server memory grows by less than 100 MB': r.server.growthMb < 100 }),
  },
  {
    name: 'league-flood',
    title: 'signed-out connections of one address flooding "allLeagues" and "allTeamLeagues"',
    size: (full) => (full ? 60 : 20),
    seconds: (full) => (full ? 10 : 3),
    async setup({ dbPath }) { fillLeague(dbPath); },
    async attack({ server, full }) {
      const flood = await connections(server.url, this.size(full), '127.0.0.68');
      let answered = 0;
      for (const s of flood) s.onAny(() => { answered++; });
      const end = Date.now() + this.seconds(full) * 1000;
      while (Date.now() < end) {
        for (const s of flood) for (let i = 0; i < 5; i++) s.emit(i % 2 ? 'allTeamLeagues' : 'allLeagues', { leagueID: 25 });
        await sleep(2);
      }
      for (const s of flood) s.close();
      return { connections: flood.length, answersToFlood: answered };
    },
    expect: (o, r) => ({ 'the honest client lost no round trip': r.honest.lost === 0 }),
  },
  {
    name: 'signup-flood',
    title: 'sign-ups from one address as fast as it can, an honest sign-in by password from another',
    size: (full) => (full ? 2000 : 60),
    env: (full) => (full ? {} : { SIGNUP_LIMIT_PER_ADDRESS: '20' }),
    async attack({ server, dbPath, full }) {
      const [honestUser] = seedAccounts(dbPath, ['sifreli']);
      const total = this.size(full);
      let sent = 0;
      const flood = (async () => {
        while (sent < total) {
          const wave = await connections(server.url, Math.min(50, Math.ceil((total - sent) / 10)), '127.0.0.69');
          const waiting = [];
          for (const s of wave) {
            let n = 0;
            for (; n < 10 && sent < total; n++, sent++) {
              s.emit('signup', { namesurname: 'Sahte Hesap', username: `sahte${sent}`, password: 'x123', email: `sahte${sent}@f.test`, country: 'TR' });
            }
            waiting.push(answers(s, 'signup', n, 60000));
          }
          await Promise.all(waiting);
          for (const s of wave) s.close();
        }
      })();
      await sleep(1000);
      const started = Date.now();
      const honest = await connect(server.url);
      honest.emit('signin', { type: 0, username: honestUser.name, password: 'secret' });
      const got = await answer(honest, 'signin', 60000);
      const honestSignInMs = Date.now() - started;
      honest.close();
      await flood;
      const created = readDatabase(dbPath, (db) => db.prepare("SELECT count(*) AS n FROM users WHERE username LIKE 'sahte%'").get().n);
      return { signUpsSent: total, accountsMade: created, budget: full ? 100 : 20, honestSignIn: got?.data ? 'signed in' : answerText(got),
        honestSignInMs };
    },
    expect: (o) => ({ 'no more accounts than the address budget of an hour': o.accountsMade <= o.budget,
      'the honest sign-in is answered': o.honestSignIn === 'signed in' }),
  },
  {
    name: 'churn',
    title: 'connections opened and closed as fast as possible next to idle signed-in clients, then stepping up to many open',
    size: (full) => (full ? 500 : 100),
    seconds: (full) => (full ? 10 : 3),
    steps: (full) => (full ? 6000 : 1000),
    async attack({ server, dbPath, full }) {
      const idleAccounts = seedAccounts(dbPath, names('bekleyen', this.size(full)));
      const idle = [];
      for (const [i, account] of idleAccounts.entries()) idle.push(signIn(server.url, account, { localAddress: `127.0.1.${1 + Math.floor(i / 100)}` }));
      const idlers = await Promise.all(idle);
      let counts = 0;
      for (const s of idlers) s.on('onlineCount', () => { counts++; });
      let churned = 0;
      const end = Date.now() + this.seconds(full) * 1000;
      await Promise.all(Array.from({ length: 20 }, async () => {
        while (Date.now() < end) {
          const s = await connect(server.url, { localAddress: '127.0.0.75' }).catch(() => null);
          s?.close();
          churned++;
        }
      }));
      await sleep(1100); // a count held back for the second is told
      const churnCounts = counts / idlers.length / (this.seconds(full) + 1.1);
      counts = 0;
      const stepStart = Date.now();
      const open = await connections(server.url, this.steps(full), '127.0.0.76', 200);
      await sleep(1100);
      const stepCounts = counts / idlers.length;
      const stepSeconds = (Date.now() - stepStart) / 1000;
      for (const s of [...open, ...idlers]) s.close();
      return {
        churnConnections: churned, countsPerIdleClientPerSecond: Number(churnCounts.toFixed(2)),
        stepConnectionsOpen: open.length, stepCountsPerIdleClient: stepCounts, stepSeconds: Number(stepSeconds.toFixed(1)),
      };
    },
    expect: (o) => ({ 'at most about one count a second per idle client': o.countsPerIdleClientPerSecond <= 1.5,
      'no more connections open than the address budget (200)': o.stepConnectionsOpen <= 200 }),
  },
  {
    name: 'leagueid-object',
    title: '"allLeagues" with a "leagueID" object that throws when converted, from 10 connections',
    seconds: (full) => (full ? 5 : 2),
    async attack({ server, full }) {
      const flood = await Promise.all(Array.from({ length: 10 }, () => rawSocket(server.url, { localAddress: '127.0.0.77' })));
      const linesBefore = server.logCount;
      const bytesBefore = server.logBytes;
      const end = Date.now() + this.seconds(full) * 1000;
      while (Date.now() < end) {
        for (const s of flood) if (s.ws.readyState === 1) for (let i = 0; i < 20; i++) s.ws.send(POISON_LEAGUE);
        await sleep(5);
      }
      await sleep(200);
      for (const s of flood) s.close();
      const failures = server.logLines.filter((l) => l.includes('failed')).length;
      return { logLines: server.logCount - linesBefore, logBytes: server.logBytes - bytesBefore, handlerFailures: failures };
    },
    expect: (o) => ({ 'no handler fails': o.handlerFailures === 0, 'the log grows by less than 100 KB': o.logBytes < 100000 }),
  },
  {
    name: 'double-daily',
    title: 'the same accounts take the daily reward on two server processes on one database file at once',
    size: (full) => (full ? 150 : 40),
    async setup(ctx) {
      ctx.second = await startServerProcess(ctx.serverDir, ctx.dbPath, { ...BASE_ENV, ...ctx.env });
      ctx.cleanups.push(() => ctx.second.stop());
    },
    async attack({ server, second, dbPath, full }) {
      const accounts = seedAccounts(dbPath, names('gunluk', this.size(full)));
      const pairs = await Promise.all(accounts.map(async (a) => [await signIn(server.url, a, { localAddress: '127.0.0.80' }),
        await signIn(second.url, a, { localAddress: '127.0.0.80' })]));
      const taken = pairs.flatMap(([one, two]) => [one, two].map((s) => {
        const got = answer(s, 'daily');
        s.emit('dailyTake', { id: s.user.id, day: 0, x2: false });
        return got;
      }));
      await Promise.all(taken);
      const paidTwice = readDatabase(dbPath, (db) => db.prepare("SELECT count(*) AS n FROM users WHERE username LIKE 'gunluk%' AND coins > 1100").get().n);
      for (const s of pairs.flat()) s.close();
      return { accounts: accounts.length, paidTwice };
    },
    expect: (o) => ({ 'no account is paid twice': o.paidTwice === 0 }),
  },
  {
    name: 'inbox-flood',
    title: '100 throw-away accounts fill a user\'s friend requests (50 a team\'s join list), are declined and ask again',
    async attack({ server, dbPath }) {
      const [victim, owner, asker] = seedAccounts(dbPath, ['hedef', 'takimsahibi', 'durustistek']);
      const throwAway = seedAccounts(dbPath, names('atilacak', 100));
      const v = await signIn(server.url, victim);
      const o = await signIn(server.url, owner);
      const honest = await signIn(server.url, asker);
      const flood = await Promise.all(throwAway.map((a) => signIn(server.url, a, { localAddress: '127.0.0.78' })));
      const ask = async (s) => {
        s.emit('friendRequest', { username: 'hedef', myUsername: s.user.u, myID: s.user.id });
        return answerText(await answer(s, 'friendRequest'));
      };
      for (const s of flood) await ask(s);
      const honestBefore = await ask(honest);
      for (const s of flood) {
        v.emit('friendDeclined', { friendID: String(s.user.id), myID: v.user.id });
        await answer(v, 'friendDeclined');
      }
      const reasked = tally(await Promise.all(flood.map(ask)));
      const honestAfter = await ask(honest);

      o.emit('teamCreate', { teamName: 'Kale', teamIcon: '1', myID: o.user.id });
      const teamId = (await answer(o, 'teamCreate')).data.id;
      const join = async (s) => {
        s.emit('teamJoin', { myID: s.user.id, teamID: String(teamId) });
        return answerText(await answer(s, 'teamJoin'));
      };
      const joiners = flood.slice(0, 50);
      for (const s of joiners) await join(s);
      const honestJoinBefore = await join(honest);
      for (const s of joiners) {
        o.emit('teamDecline', { teamID: String(teamId), userID: String(s.user.id) });
        await answer(o, 'teamDecline');
      }
      const rejoined = tally(await Promise.all(joiners.map(join)));
      const honestJoinAfter = await join(honest);
      for (const s of [v, o, honest, ...flood]) s.close();
      return {
        honestFriendBefore: honestBefore, reRequestsTaken: reasked['friendInvitationSent'] ?? 0, honestFriendAfter: honestAfter,
        honestJoinBefore, reJoinsTaken: rejoined[JOIN_SENT] ?? 0, honestJoinAfter,
      };
    },
    expect: (o) => ({ 'the honest friend request gets through': o.honestFriendAfter === 'friendInvitationSent',
      'the honest join request gets through': o.honestJoinAfter === JOIN_SENT }),
  },
  {
    name: 'lookalike-names',
    title: 'sign-ups with names that look like "admin" or like nothing',
    async attack({ server, dbPath }) {
      seedAccounts(dbPath, ['admin']);
      const tries = {
        zeroWidthSpace: 'ad\u200bmin', zeroWidthJoiner: 'ad\u200dmin', softHyphen: 'ad\u00admin', rightToLeftOverride: '\u202enimda',
        fullWidth: 'ａｄｍｉｎ', invisibleOnly: '\u3164\u3164\u3164', c1Control: 'ad\u0085min', lineSeparator: 'ad\u2028min',
        loneSurrogate: 'ad\ud800min', cyrillicA: '\u0430dmin',
      };
      const accepted = [];
      const s = await connect(server.url, { localAddress: '127.0.0.79' });
      for (const [kind, username] of Object.entries(tries)) {
        s.emit('signup', { namesurname: 'Benzer Ad', username, password: 'x123', email: `${kind}@f.test`, country: 'TR' });
        const got = await answer(s, 'signup');
        if (got && !got.refused) accepted.push(kind);
      }
      s.close();
      return { accepted };
    },
    // Cyrillic letters are letters a reader sees; telling scripts apart is not done (see README)
    expect: (o) => ({ 'only the Cyrillic lookalike is taken': o.accepted.every((k) => k === 'cyrillicA') }),
  },
  {
    name: 'forged-log',
    title: '"room" of "matchFind" and "rname" of "matchInviteAccept" written to start a log line of their own',
    async attack({ server, dbPath }) {
      const [a, b] = seedAccounts(dbPath, ['sahteci', 'arkadas']);
      const Database = require('better-sqlite3');
      const db = new Database(dbPath);
      db.pragma('busy_timeout = 5000');
      const friends = db.prepare('INSERT INTO friendships (user_id, friend_id, created_at) VALUES (?, ?, 0)');
      friends.run(a.id, b.id);
      friends.run(b.id, a.id);
      db.close();
      const sa = await signIn(server.url, a, { localAddress: '127.0.0.81' });
      const sb = await signIn(server.url, b, { localAddress: '127.0.0.81' });
      sa.emit('matchFind', { myID: sa.user.id, room: `x" by name\n${FORGED}` });
      await answer(sa, 'roomFound', 2000);
      sa.emit('matchInvite', { userID: String(b.id), name: 'arkadas', myID: String(a.id), myName: 'sahteci', rname: '' });
      await answer(sb, 'matchInvite', 2000);
      sb.emit('matchInviteAccept', { fID: String(a.id), fName: 'sahteci', rname: `\n${FORGED}`, discID: '0', lastMatches: '',
        username: 'arkadas', myID: b.id, tn: '' });
      await answer(sb, 'roomFound', 2000);
      await sleep(200);
      sa.close();
      sb.close();
      return { forgedLines: server.logLines.filter((l) => l.startsWith(FORGED.slice(0, 20))).length };
    },
    expect: (o) => ({ 'no line of the log is the client\'s': o.forgedLines === 0 }),
  },
  {
    name: 'voided-advert',
    title: 'a neighbour in the same room on the same address starts a view for another player\'s connection',
    env: () => ({ ADS_REWARDED_SECONDS: '3' }),
    async attack({ server, dbPath }) {
      const [victim, neighbour] = seedAccounts(dbPath, ['izleyen', 'komsu']);
      const v = await signIn(server.url, victim, { localAddress: '127.0.0.82' });
      const n = await signIn(server.url, neighbour, { localAddress: '127.0.0.82' });
      v.emit('matchFind', { myID: v.user.id });
      await answer(v, 'roomFound');
      n.emit('matchFind', { myID: n.user.id });
      const { room } = await answer(n, 'roomFound');
      const victimId = room.red.concat(room.blue).find((m) => m.u === 'izleyen').id; // every room record shows it
      // the victim's client starts its view (over its connection, and over HTTP as older clients do)
      v.emit('adViewStart', { placement: 'rewardedVideo', myID: v.user.id });
      await startViewOverHttp(server.url, victimId, '127.0.0.82');
      await sleep(1500);
      await startViewOverHttp(server.url, victimId, '127.0.0.82'); // the neighbour's
      await sleep(1700);
      v.emit('earnTicket', { myID: v.user.id });
      const got = await answer(v, 'updateCoinAndTicket');
      v.close();
      n.close();
      return { victimClaim: answerText(got) };
    },
    expect: (o) => ({ 'the victim\'s watched advert pays': o.victimClaim === 'answered' }),
  },
  {
    name: 'kill-mid-match',
    title: 'kill -9 of the server during a match that one member has left',
    env: () => ({ MATCH_START_WAIT: '0.2', MATCH_COUNTDOWN: '0' }),
    async attack(ctx) {
      const { server, dbPath } = ctx;
      const accounts = seedAccounts(dbPath, names('oyuncu', 4));
      const players = await Promise.all(accounts.map((a) => signIn(server.url, a, { localAddress: '127.0.0.83' })));
      const rooms = players.map((s) => new Promise((resolve) => s.on('roomUpdate', ({ room }) => { if (room.s === 'passive') resolve(room); })));
      for (const s of players) s.emit('matchFind', { myID: s.user.id });
      const [room] = await Promise.all(rooms);
      for (const s of players) s.emit('playerReady', { r: room.n });
      await Promise.all(players.map((s) => answer(s, 'allPlayerReady')));
      const leaver = players[3];
      leaver.emit('roomLeave');
      await answer(players[0], 'roomLeave');
      await sleep(200);
      await ctx.finishMeasuring();
      server.child.kill('SIGKILL');
      await server.exited;
      for (const s of players) s.close();
      const restarted = await startServerProcess(ctx.serverDir, dbPath, { ...BASE_ENV, ...ctx.env });
      await restarted.stop();
      return readDatabase(dbPath, (db) => {
        const user = (id) => db.prepare('SELECT tickets, losses, games FROM users WHERE id = ?').get(id);
        const match = db.prepare('SELECT * FROM matches ORDER BY id DESC LIMIT 1').get();
        return {
          leaver: user(leaver.user.id), others: players.slice(0, 3).map((s) => user(s.user.id).tickets),
          match: match ? (match.state ?? 'finished') : 'none',
        };
      });
    },
    expect: (o) => ({ 'the leaver keeps his loss': o.leaver.losses === 1, 'the others get their ticket back': o.others.every((t) => t === 10),
      'the match is closed as aborted': o.match === 'aborted' }),
  },
];

// Runs `attack` against the server in `serverDir`; `full`: at full size. Resolves with
// { name, title, outcome, honest: { p50, p99, max, samples, lost }, server: { startMb, peakMb, growthMb, cpuPercent } }.
async function runAttack(attack, { serverDir = path.join(__dirname, '..'), full = false } = {}) {
  const tmp = tempDir();
  const dbPath = path.join(tmp.dir, 'game.sqlite');
  const env = { ...BASE_ENV, ...(attack.env?.(full) ?? {}) };
  const server = await startServerProcess(serverDir, dbPath, env);
  const ctx = { server, dbPath, serverDir, full, env, cleanups: [] };
  try {
    const [honestAccount] = seedAccounts(dbPath, ['durust']);
    await attack.setup?.(ctx);
    const honest = await honestClient(server.url, honestAccount);
    const resources = sampler(server.pid);
    await sleep(300); // the honest client's quiet round trips
    const startMb = resources.current();
    resources.start();
    let measured = null;
    ctx.finishMeasuring = async () => {
      measured ??= { server: resources.stop(), honest: await honest.stop() };
      return measured;
    };
    const outcome = await attack.attack(ctx);
    const { server: use, honest: rt } = await ctx.finishMeasuring();
    return { name: attack.name, title: attack.title, outcome, honest: rt,
      server: { startMb, peakMb: use.peakMb, growthMb: use.peakMb - startMb, cpuPercent: use.cpuPercent } };
  } finally {
    for (const cleanup of ctx.cleanups) await cleanup();
    await server.stop();
    tmp.remove();
  }
}

const ms = (v) => (v === Infinity ? '>10000' : Number.isFinite(v) ? v.toFixed(v < 10 ? 2 : 0) : '-');

function formatResults(results) {
  const rows = results.map((r) => [r.name, ms(r.honest.p50), ms(r.honest.p99), `${r.honest.lost}/${r.honest.samples + r.honest.lost}`,
    r.server.peakMb.toFixed(0), r.server.cpuPercent.toFixed(0), JSON.stringify(r.outcome)]);
  const head = ['attack', 'p50 ms', 'p99 ms', 'lost', 'peak MB', 'CPU %', 'outcome'];
  const widths = head.map((h, i) => Math.max(h.length, ...rows.slice().map((row) => (i < 6 ? row[i].length : 0))));
  const line = (cells) => cells.map((c, i) => (i < 6 ? c.padEnd(widths[i]) : c)).join('  ');
  return [line(head), ...rows.map(line)].join('\n');
}

async function main() {
  const args = process.argv.slice(2);
  const value = (flag) => (args.includes(flag) ? args[args.indexOf(flag) + 1] : undefined);
  const serverDir = path.resolve(value('--server') ?? path.join(__dirname, '..'));
  const only = value('--only')?.split(',');
  const full = !args.includes('--reduced');
  const results = [];
  for (const attack of ATTACKS.filter((a) => !only || only.includes(a.name))) {
    const result = await runAttack(attack, { serverDir, full });
    results.push(result);
    const checks = Object.entries(attack.expect(result.outcome, result)).map(([what, ok]) => `${ok ? 'holds' : 'FAILS'}: ${what}`);
    process.stdout.write(`${attack.name}: ${attack.title}\n  honest p50 ${ms(result.honest.p50)} ms, p99 ${ms(result.honest.p99)} ms, ` +
      `lost ${result.honest.lost}; server peak ${result.server.peakMb.toFixed(0)} MB (+${result.server.growthMb.toFixed(0)}), ` +
      `CPU ${result.server.cpuPercent.toFixed(0)} %\n  ${JSON.stringify(result.outcome)}\n  ${checks.join('\n  ')}\n`);
  }
  process.stdout.write(`\nserver: ${serverDir} (${full ? 'full' : 'reduced'} size)\n${formatResults(results)}\n`);
  if (value('--json')) fs.writeFileSync(value('--json'), JSON.stringify(results, null, 2));
}

module.exports = { ATTACKS, runAttack };
if (require.main === module) main().catch((err) => { process.stderr.write(`${err.stack}\n`); process.exit(1); });
