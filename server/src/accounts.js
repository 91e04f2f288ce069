'use strict';
// Accounts: sign-up, sign-in (by username or e-mail, password or remember-token), sign-out, and
// the binding of a connection to its user that every other handler relies on.
const crypto = require('node:crypto');
const { notify, TEXT } = require('./common');
const { WindowCounter, AttemptSlots } = require('./ratelimit');
const { DropLog } = require('./droplog');
const { HashQueue } = require('./hashqueue');
const { hashPassword, verifyPassword, isCurrentHash } = require('./passwords');
const { winRate } = require('./leagues');
const { nameKey, isVisibleText } = require('./names');
const { quote } = require('./log');

const TOKENS_PER_USER = 10; // remember-tokens kept per account (one per device that signed in)
const DAY_MS = 24 * 60 * 60 * 1000;
const SIGNUP_WINDOW_MS = 60 * 60 * 1000; // SIGNUP_LIMIT_PER_ADDRESS counts the sign-ups of an hour

const LIMITS = {
  nameSurname: [3, 64],
  username: [3, 24],
  email: [3, 254],
  password: [3, 128],
  country: [1, 16],
};

const sha256 = (text) => crypto.createHash('sha256').update(text).digest('hex');

// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u001f\u007f]/;
const EMAIL = /^[^\s@]+@[^\s@]+$/;

// sessions: the signed-in connections (sessions.js), bound and unbound here; rooms: left at sign-out;
// friends: told of sign-ins and sign-outs; economy and teams: their parts of the sign-in answer.
function create({ db, log, config, clock = Date.now, sessions, onlineCount, rooms, friends, economy, teams }) {
  const windowMs = config.signinLimitWindow * 1000;
  const attemptsPerConnection = new WindowCounter(windowMs); // every attempt; forgotten at disconnect
  // Sign-ins by password take a slot of their account and of their remote address before the hash
  // is checked; a wrong password keeps both for the window, a right one gives them back. The address's
  // slots are kept across connections, so reconnecting starts no new count; a sign-up refused as taken
  // keeps one too (its answer tells whether an account exists, as a sign-in does).
  const accountSlots = new AttemptSlots(windowMs, config.signinLimitPerAccount);
  const addressSlots = new AttemptSlots(windowMs, config.signinLimitPerAddress);
  const signupSlots = new AttemptSlots(SIGNUP_WINDOW_MS, config.signupLimitPerAddress); // accounts made per address
  const hashes = new HashQueue();
  const refusals = new DropLog(log); // refusals per address or account, a line every 10 s at most
  const tokenIdleMs = config.rememberTokenIdleDays * DAY_MS;
  const pruneTimer = setInterval(() => {
    attemptsPerConnection.prune();
    accountSlots.prune();
    addressSlots.prune();
    signupSlots.prune();
    refusals.prune();
  }, Math.max(Math.min(windowMs, 60000), 1000));
  pruneTimer.unref();

  const q = {
    byName: db.prepare('SELECT * FROM users WHERE username_key = ?'),
    byEmail: db.prepare('SELECT * FROM users WHERE email_key = ?'),
    insertUser: db.prepare(`INSERT INTO users (username, username_key, email, email_key, name_surname, country,
        password_hash, coins, tickets, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`),
    findToken: db.prepare('SELECT id FROM remember_tokens WHERE user_id = ? AND token_hash = ? AND last_used_at >= ?'),
    dropIdleTokens: db.prepare('DELETE FROM remember_tokens WHERE user_id = ? AND last_used_at < ?'),
    upgradeHash: db.prepare('UPDATE users SET password_hash = ? WHERE id = ? AND password_hash = ?'),
    useToken: db.prepare('UPDATE remember_tokens SET last_used_at = ? WHERE id = ?'),
    insertToken: db.prepare('INSERT INTO remember_tokens (user_id, token_hash, created_at, last_used_at) VALUES (?, ?, ?, ?)'),
    pruneTokens: db.prepare(`DELETE FROM remember_tokens WHERE user_id = ? AND id NOT IN
        (SELECT id FROM remember_tokens WHERE user_id = ? ORDER BY last_used_at DESC, id DESC LIMIT ?)`),
    deleteToken: db.prepare('DELETE FROM remember_tokens WHERE id = ?'),
    team: db.prepare('SELECT * FROM teams WHERE id = ?'),
  };

  // The user record of the sign-in answer, keys in the order the client documents them.
  function userRecord(row, token) {
    const team = row.team_id === -1 ? undefined : q.team.get(row.team_id);
    const daily = economy.dailyState(row.id);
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
    record.tw = team && team.owner_id === row.id ? teams.waitingText(team.id) : '';
    record.day = daily.day;
    // the coins a team costs, which the team creation dialog shows before anything is paid
    record.tp = config.teamPrice;
    return record;
  }

  // Counts one sign-in or sign-up attempt of this connection; false when it is over the limit.
  function admitAttempt(socket) {
    if (attemptsPerConnection.count(socket.id) >= config.signinLimitPerConnection) {
      refusals.tell('warn', socket.id, 'attempts', `sign-in attempts of ${socket.id} over the limit`);
      notify(socket, TEXT.tooManyAttempts);
      return false;
    }
    attemptsPerConnection.hit(socket.id);
    return true;
  }

  const addressOf = (socket) => socket.data.address;

  // A slot of the connection's address for one attempt, or null (and answered) when the address has
  // failed too often in the window.
  function addressSlot(socket) {
    const address = addressOf(socket);
    const slot = addressSlots.take(address);
    if (slot) return slot;
    refusals.tell('warn', address, 'signin', `sign-in or sign-up from ${address} (${socket.id}) refused: too many failed attempts from that address`);
    notify(socket, TEXT.tooManyAttempts);
    return null;
  }

  // Ends the connection's session: leaves its room, forgets its remember-token, unbinds it.
  function endSession(socket, { revokeToken }) {
    const userId = socket.data.userId;
    if (userId == null) return;
    rooms.leave(socket);
    if (revokeToken && socket.data.tokenId != null) q.deleteToken.run(socket.data.tokenId);
    sessions.unbind(userId, socket);
    onlineCount.signedOut(socket);
    socket.data.userId = null;
    socket.data.tokenId = null;
    friends.statusChanged(userId);
  }

  async function signin(socket, p) {
    const { password } = p;
    const username = p.username.trim();
    const key = nameKey(username);
    const row = username === '' ? undefined : q.byName.get(key) ?? q.byEmail.get(key);

    // A valid remember-token signs in whatever the failures before it: it cannot be guessed, so
    // the limits only guard password attempts, and nobody can lock its owner out.
    const remembered = row && password !== '' && password.length <= 256
      ? q.findToken.get(row.id, sha256(password), clock() - tokenIdleMs) : undefined;
    if (remembered) {
      attemptsPerConnection.hit(socket.id);
      return complete(socket, row, password, remembered.id);
    }

    if (!admitAttempt(socket)) return;
    if (username === '' || password === '') return notify(socket, 'fillEmptyFields');
    const fromAddress = addressSlot(socket);
    if (!fromAddress) return;
    if (!row) {
      fromAddress.keep();
      return notify(socket, 'usernameNotFound');
    }
    const forAccount = accountSlots.take(row.id);
    if (!forAccount) {
      fromAddress.free();
      refusals.tell('warn', `account ${row.id}`, 'signin', `sign-in to account ${row.id} refused: too many failed attempts`);
      return notify(socket, TEXT.tooManyAttempts);
    }
    let right;
    try {
      right = password.length <= LIMITS.password[1] &&
        await hashes.run(addressOf(socket), () => verifyPassword(password, row.password_hash));
    } catch (err) {
      forAccount.free();
      fromAddress.free();
      throw err;
    }
    (right ? forAccount.free : forAccount.keep)();
    (right ? fromAddress.free : fromAddress.keep)();
    if (!right) return notify(socket, 'wrongPassword');
    if (!complete(socket, row, crypto.randomBytes(32).toString('base64url'), null)) return;
    accountSlots.clear(row.id);
    q.dropIdleTokens.run(row.id, clock() - tokenIdleMs);
    if (!isCurrentHash(row.password_hash)) await upgradeHash(socket, row, password);
  }

  // Stores the password of `row` again at the current cost (passwords.js), once it has been checked.
  async function upgradeHash(socket, row, password) {
    const hash = await hashes.run(addressOf(socket), () => hashPassword(password));
    if (q.upgradeHash.run(hash, row.id, row.password_hash).changes) log.info(`password hash of user ${row.id} stored at the current cost`);
  }

  // Binds the connection to the account `row` and answers the sign-in. `tokenId` is the
  // remember-token signed in with, or null for a password sign-in, which gets the new `token`.
  // Returns whether the connection is now signed in.
  function complete(socket, row, token, tokenId) {
    if (!socket.connected) return false;
    const other = sessions.sessionOf(row.id);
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
    const now = clock();
    if (tokenId === null) {
      tokenId = Number(q.insertToken.run(row.id, sha256(token), now, now).lastInsertRowid);
      q.pruneTokens.run(row.id, row.id, TOKENS_PER_USER);
    } else {
      q.useToken.run(now, tokenId);
    }
    socket.data.userId = row.id;
    socket.data.tokenId = tokenId;
    sessions.bind(row.id, socket);
    log.info(`user ${row.id} signed in on ${socket.id}` +
      (takeOver ? `, taking the session over from ${other.id} (same remember-token)` : ''));

    socket.emit('signin', { data: userRecord(sessions.getUser(row.id), token) });
    friends.signedIn(socket, row.id);
    onlineCount.signedIn(socket);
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
    if (![namesurname, username, email, country].every(isVisibleText)) return TEXT.hiddenCharacters;
    return null;
  }

  function takenCode(usernameKey, emailKey) {
    if (q.byName.get(usernameKey)) return 'usernameInUse';
    if (q.byEmail.get(emailKey)) return 'emailInUse';
    return null;
  }

  // A sign-up holds its address's slot only while it is checked, not while its password is hashed: it
  // is a failure only when the name or address is taken (which the answer tells, as a sign-in does).
  async function signup(socket, payload) {
    if (!admitAttempt(socket)) return;
    const fromAddress = addressSlot(socket);
    if (!fromAddress) return;
    const p = trimmedForm(payload);
    const problem = signupProblem(p);
    if (problem) {
      fromAddress.free();
      return notify(socket, problem);
    }
    const usernameKey = nameKey(p.username);
    const emailKey = nameKey(p.email);
    const taken = takenCode(usernameKey, emailKey);
    if (taken) {
      fromAddress.keep();
      return notify(socket, taken);
    }
    fromAddress.free();
    const address = addressOf(socket);
    const made = signupSlots.take(address);
    if (!made) {
      refusals.tell('warn', address, 'signup', `sign-up from ${address} (${socket.id}) refused: ` +
        `${config.signupLimitPerAddress} accounts were made from that address in the last hour`);
      return notify(socket, TEXT.tooManySignups);
    }
    let hash;
    try {
      hash = await hashes.run(address, () => hashPassword(p.password));
      q.insertUser.run(p.username, usernameKey, p.email, emailKey, p.namesurname, p.country, hash,
        config.startCoins, config.startTickets, clock());
    } catch (err) {
      made.free();
      // another sign-up took the name or address while the password was being hashed
      if (err.code !== 'SQLITE_CONSTRAINT_UNIQUE') throw err;
      addressSlots.take(address)?.keep();
      return notify(socket, takenCode(usernameKey, emailKey) ?? 'usernameInUse');
    }
    made.keep();
    log.info(`new account ${quote(p.username)} from ${socket.id}`);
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
  };
}

module.exports = { name: 'accounts', create, hashPassword, verifyPassword };
