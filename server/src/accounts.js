'use strict';
// Accounts: sign-up, sign-in (by username or e-mail, password or remember-token), sign-out, and
// the binding of a connection to its user that every other handler relies on.
const crypto = require('node:crypto');
const { promisify } = require('node:util');
const { notify, TEXT } = require('./common');
const { WindowCounter } = require('./ratelimit');
const { winRate } = require('./leagues');
const { nameKey } = require('./names');

const scrypt = promisify(crypto.scrypt);
const SCRYPT = { N: 16384, r: 8, p: 1, keylen: 64 };
const TOKENS_PER_USER = 10; // remember-tokens kept per account (one per device that signed in)

const LIMITS = {
  nameSurname: [3, 64],
  username: [3, 24],
  email: [3, 254],
  password: [3, 128],
  country: [1, 16],
};

async function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  const hash = await scrypt(password, salt, SCRYPT.keylen, { N: SCRYPT.N, r: SCRYPT.r, p: SCRYPT.p });
  return ['scrypt', SCRYPT.N, SCRYPT.r, SCRYPT.p, salt.toString('base64'), hash.toString('base64')].join('$');
}

async function verifyPassword(password, stored) {
  const [kind, N, r, p, salt, hash] = stored.split('$');
  if (kind !== 'scrypt') return false;
  const expected = Buffer.from(hash, 'base64');
  const actual = await scrypt(password, Buffer.from(salt, 'base64'), expected.length,
    { N: Number(N), r: Number(r), p: Number(p), maxmem: 256 * Number(N) * Number(r) });
  return crypto.timingSafeEqual(expected, actual);
}

const sha256 = (text) => crypto.createHash('sha256').update(text).digest('hex');

// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u001f\u007f]/;
const EMAIL = /^[^\s@]+@[^\s@]+$/;

function create(ctx) {
  const { db, log, config } = ctx;
  const sessions = new Map(); // user id -> the socket signed in as that user
  const windowMs = config.signinLimitWindow * 1000;
  const attemptsPerConnection = new WindowCounter(windowMs); // every attempt; forgotten at disconnect
  const failuresPerAccount = new WindowCounter(windowMs); // wrong passwords
  // failed attempts by remote address, kept across connections so that reconnecting starts no
  // new count; successes are not counted, so many sign-ins from one address are never held up
  const failuresPerAddress = new WindowCounter(windowMs);
  const pruneTimer = setInterval(() => {
    attemptsPerConnection.prune();
    failuresPerAccount.prune();
    failuresPerAddress.prune();
  }, Math.max(windowMs, 1000));
  pruneTimer.unref();

  const q = {
    byName: db.prepare('SELECT * FROM users WHERE username_key = ?'),
    byEmail: db.prepare('SELECT * FROM users WHERE email_key = ?'),
    byId: db.prepare('SELECT * FROM users WHERE id = ?'),
    insertUser: db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
        password_hash, coins, tickets, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`),
    findToken: db.prepare('SELECT id FROM remember_tokens WHERE user_id = ? AND token_hash = ?'),
    useToken: db.prepare('UPDATE remember_tokens SET last_used_at = ? WHERE id = ?'),
    insertToken: db.prepare('INSERT INTO remember_tokens (user_id, token_hash, created_at, last_used_at) VALUES (?, ?, ?, ?)'),
    pruneTokens: db.prepare(`DELETE FROM remember_tokens WHERE user_id = ? AND id NOT IN
        (SELECT id FROM remember_tokens WHERE user_id = ? ORDER BY last_used_at DESC, id DESC LIMIT ?)`),
    deleteToken: db.prepare('DELETE FROM remember_tokens WHERE id = ?'),
    team: db.prepare('SELECT * FROM teams WHERE id = ?'),
  };

  const getUser = (userId) => q.byId.get(userId);
  const userOf = (socket) => (socket.data.userId == null ? undefined : getUser(socket.data.userId));

  // The user record of the sign-in answer, keys in the order the client documents them.
  function userRecord(row, token) {
    const team = row.team_id === -1 ? undefined : q.team.get(row.team_id);
    const daily = ctx.economy.dailyState(row.id);
    const record = {
      id: row.id, u: row.username, pw: token, ns: row.name_surname, e: row.email, c: row.country,
      dai: daily.waiting,
      co: row.coins, ti: row.tickets, d: row.disc, bd: row.bought_discs, lm: row.last_matches,
      le: row.league, w: row.wins, l: row.losses, g: row.games, wr: winRate(row.wins, row.games),
      t: team ? team.id : -1,
    };
    if (team) record.tn = team.name;
    record.tl = team ? team.league : -1;
    if (team) record.to = team.owner_id;
    // the join requests waiting for the owner's answer
    record.tw = team && team.owner_id === row.id ? ctx.teams.waitingText(team.id) : '';
    record.day = daily.day;
    // the coins a team costs, which the team creation dialog shows before anything is paid
    record.tp = config.teamPrice;
    return record;
  }

  // Counts one sign-in or sign-up attempt of this connection; false when it is over the limit.
  function admitAttempt(socket) {
    if (attemptsPerConnection.count(socket.id) >= config.signinLimitPerConnection) {
      log.warn(`sign-in attempts of ${socket.id} over the limit`);
      notify(socket, TEXT.tooManyAttempts);
      return false;
    }
    attemptsPerConnection.hit(socket.id);
    return true;
  }

  // The remote address of the connection (an IPv4 address without its IPv6 mapping prefix).
  const addressOf = (socket) => String(socket.handshake.address ?? '').replace(/^::ffff:/, '');

  // True (and answered) when the connection's address has failed too often in the window.
  function addressBlocked(socket) {
    const address = addressOf(socket);
    if (failuresPerAddress.count(address) < config.signinLimitPerAddress) return false;
    log.warn(`sign-in or sign-up from ${address} (${socket.id}) refused: too many failed attempts from that address`);
    notify(socket, TEXT.tooManyAttempts);
    return true;
  }

  const addressFailed = (socket) => failuresPerAddress.hit(addressOf(socket));

  // Ends the connection's session: leaves its room, forgets its remember-token, unbinds it.
  function endSession(socket, { revokeToken }) {
    const userId = socket.data.userId;
    if (userId == null) return;
    ctx.rooms.leave(socket);
    if (revokeToken && socket.data.tokenId != null) q.deleteToken.run(socket.data.tokenId);
    if (sessions.get(userId) === socket) sessions.delete(userId);
    socket.data.userId = null;
    socket.data.tokenId = null;
    ctx.friends.statusChanged(userId);
  }

  async function signin(socket, p) {
    const { password } = p;
    const username = p.username.trim();
    const key = nameKey(username);
    const row = username === '' ? undefined : q.byName.get(key) ?? q.byEmail.get(key);

    // A valid remember-token signs in whatever the failures before it: it cannot be guessed, so
    // the limits only guard password attempts, and nobody can lock its owner out.
    const remembered = row && password !== '' && password.length <= 256 ? q.findToken.get(row.id, sha256(password)) : undefined;
    if (remembered) {
      attemptsPerConnection.hit(socket.id);
      return complete(socket, row, password, remembered.id);
    }

    if (!admitAttempt(socket)) return;
    if (username === '' || password === '') return notify(socket, 'fillEmptyFields');
    if (addressBlocked(socket)) return;
    if (!row) {
      addressFailed(socket);
      return notify(socket, 'usernameNotFound');
    }
    if (failuresPerAccount.count(row.id) >= config.signinLimitPerAccount) {
      log.warn(`sign-in to account ${row.id} refused: too many failed attempts`);
      return notify(socket, TEXT.tooManyAttempts);
    }
    if (password.length > LIMITS.password[1] || !(await verifyPassword(password, row.password_hash))) {
      failuresPerAccount.hit(row.id);
      addressFailed(socket);
      return notify(socket, 'wrongPassword');
    }
    if (complete(socket, row, crypto.randomBytes(32).toString('base64url'), null)) failuresPerAccount.clear(row.id);
  }

  // Binds the connection to the account `row` and answers the sign-in. `tokenId` is the
  // remember-token signed in with, or null for a password sign-in, which gets the new `token`.
  // Returns whether the connection is now signed in.
  function complete(socket, row, token, tokenId) {
    if (!socket.connected) return false;
    const other = sessions.get(row.id);
    const live = other && other !== socket && other.connected;
    // The same device (its remember-token) signing in again while its old connection still looks
    // open, as after a network switch, takes the session over; anyone else is refused.
    const takeOver = live && tokenId !== null && other.data.tokenId === tokenId;
    if (live && !takeOver) {
      notify(socket, 'userOnline');
      return false;
    }
    if (takeOver) {
      // the old connection's session ends first, so its disconnect, whenever it runs, finds
      // nothing left to unbind
      endSession(other, { revokeToken: false });
      other.disconnect(true);
    }

    if (socket.data.userId != null && socket.data.userId !== row.id) endSession(socket, { revokeToken: false });
    const now = Date.now();
    if (tokenId === null) {
      tokenId = Number(q.insertToken.run(row.id, sha256(token), now, now).lastInsertRowid);
      q.pruneTokens.run(row.id, row.id, TOKENS_PER_USER);
    } else {
      q.useToken.run(now, tokenId);
    }
    socket.data.userId = row.id;
    socket.data.tokenId = tokenId;
    sessions.set(row.id, socket);
    log.info(`user ${row.id} signed in on ${socket.id}` +
      (takeOver ? `, taking the session over from ${other.id} (same remember-token)` : ''));

    socket.emit('signin', { data: userRecord(getUser(row.id), token) });
    ctx.friends.signedIn(socket, row.id);
    return true;
  }

  // The sign-up form as it is checked and stored: every field but the password trimmed.
  const trimmedForm = (p) => ({ namesurname: p.namesurname.trim(), username: p.username.trim(), password: p.password,
    email: p.email.trim(), country: p.country.trim() });

  // First refusal code for a (trimmed) sign-up form, or null when it is acceptable.
  function signupProblem(p) {
    const { namesurname, username, password, email, country } = p;
    if ([namesurname, username, password, email, country].some((v) => v === '')) return 'fillEmptyFields';
    if (namesurname.length < LIMITS.nameSurname[0]) return 'pleaseFillNameSurname';
    if (username.length < LIMITS.username[0]) return 'usernameMin3Character';
    if (!EMAIL.test(email)) return 'emailNotCorrect';
    if (password.length < LIMITS.password[0]) return 'passwordMin3Character';
    const tooLong = [[namesurname, 'nameSurname'], [username, 'username'], [email, 'email'],
      [password, 'password'], [country, 'country']].some(([v, k]) => v.length > LIMITS[k][1]);
    if (tooLong) return TEXT.fieldTooLong;
    // an "@" would let a username shadow somebody's e-mail address at sign-in
    if (username.includes('@') || CONTROL.test(username) || CONTROL.test(namesurname) || CONTROL.test(country)) {
      return TEXT.usernameInvalid;
    }
    return null;
  }

  function takenCode(usernameKey, emailKey) {
    if (q.byName.get(usernameKey)) return 'usernameInUse';
    if (q.byEmail.get(emailKey)) return 'emailInUse';
    return null;
  }

  async function signup(socket, payload) {
    if (!admitAttempt(socket) || addressBlocked(socket)) return;
    const p = trimmedForm(payload);
    const problem = signupProblem(p);
    if (problem) return notify(socket, problem);
    const usernameKey = nameKey(p.username);
    const emailKey = nameKey(p.email);
    const taken = takenCode(usernameKey, emailKey);
    if (taken) {
      addressFailed(socket); // the answer tells whether an account exists, as a sign-in does
      return notify(socket, taken);
    }
    const hash = await hashPassword(p.password);
    try {
      q.insertUser.run(p.username, usernameKey, p.email, emailKey, p.namesurname, p.country, hash,
        config.startCoins, config.startTickets, Date.now());
    } catch (err) {
      // another sign-up took the name or address while the password was being hashed
      if (err.code === 'SQLITE_CONSTRAINT_UNIQUE') {
        addressFailed(socket);
        return notify(socket, takenCode(usernameKey, emailKey) ?? 'usernameInUse');
      }
      throw err;
    }
    log.info(`new account "${p.username}" from ${socket.id}`);
    socket.emit('signup', {});
  }

  function signout(socket) {
    if (socket.data.userId != null) log.info(`user ${socket.data.userId} signed out on ${socket.id}`);
    endSession(socket, { revokeToken: true });
    socket.emit('signout', {});
  }

  return {
    handlers: {
      signin: [{ fields: { type: 'number?', username: 'string', password: 'string' }, badNotice: 'fillEmptyFields' }, signin],
      signup: [{ fields: { namesurname: 'string', username: 'string', password: 'string', email: 'string', country: 'string' },
        badNotice: 'fillEmptyFields' }, signup],
      signout: [{ payload: 'optional', fields: { myID: 'id?' }, myID: true }, signout],
    },
    onDisconnect(socket) {
      attemptsPerConnection.clear(socket.id);
      endSession(socket, { revokeToken: false });
    },
    close() {
      clearInterval(pruneTimer);
    },
    getUser, userOf, userRecord,
    // The connection signed in as `userId`, or undefined.
    sessionOf: (userId) => sessions.get(userId),
  };
}

module.exports = { name: 'accounts', create, hashPassword, verifyPassword };
