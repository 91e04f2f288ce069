'use strict';
// The economy: disc skins (buying with coins, selecting an owned one), the daily reward with its
// cycle of days and its doubling, the free ticket of a rewarded advert, and the house-advert
// service's placements and the views it served (http.js answers the HTTP side).
const { notify, sendCoinAndTicket, TEXT, dayNumber } = require('./common');
const { toWholeNumber } = require('./guard');

// Price in coins of each disc, by disc number (the index of its picture in the client's "discs").
// Disc 0 is every new account's and cannot be bought.
const DISC_PRICES = [0, 100, 100, 150, 250, 300, 300, 400, 500, 750, 1000, 1500];

// The daily reward's cycle: day 0 is the first day of a run of consecutive days; a missed day starts
// the run again. "x2" doubles the amount.
const DAILY_CYCLE = [
  { kind: 'coin', amount: 100 },
  { kind: 'ticket', amount: 1 },
  { kind: 'coin', amount: 150 },
  { kind: 'ticket', amount: 2 },
  { kind: 'coin', amount: 250 },
  { kind: 'ticket', amount: 3 },
  { kind: 'coin', amount: 500 },
];

const PLACEMENTS = {
  video: { type: 'interstitial', creative: '/ads/creatives/video.png' },
  rewardedVideo: { type: 'rewarded', creative: '/ads/creatives/rewardedVideo.png' },
};
const VIEW_SLACK_MS = 1000; // a view reported this much before its end still counts (clock and network)
const VIEW_LIFETIME_MS = 15 * 60 * 1000; // a view not claimed within this is forgotten

// The owned discs of a "bd" text ("0,4," holds 0 and 4).
const ownedDiscs = (text) => text.split(',').filter((piece) => piece !== '');

// The disc number of a "discID" text, or null when no disc has it.
function discNumber(text) {
  if (!/^\d{1,3}$/.test(text)) return null;
  const n = Number(text);
  return n < DISC_PRICES.length ? n : null;
}

function create({ db, log, config, clock = Date.now, sessions, io }) {
  // The day number (whole days since the epoch) in the server's reward time zone.
  const today = () => dayNumber(clock(), config.dailyTzOffsetMinutes);
  const views = new Map(); // user id -> { startedAt (ms), socketId, bound }: the user's rewarded view

  const q = {
    user: db.prepare('SELECT id, coins, tickets, disc, bought_discs FROM users WHERE id = ?'),
    buy: db.prepare(`UPDATE users SET coins = coins - ?, bought_discs = bought_discs || ?
        WHERE id = ? AND coins >= ?`),
    select: db.prepare('UPDATE users SET disc = ? WHERE id = ?'),
    daily: db.prepare('SELECT last_day, last_index FROM daily_rewards WHERE user_id = ?'),
    saveDaily: db.prepare(`INSERT INTO daily_rewards (user_id, last_day, last_index, doubled) VALUES (?, ?, ?, ?)
        ON CONFLICT (user_id) DO UPDATE SET last_day = excluded.last_day, last_index = excluded.last_index,
        doubled = excluded.doubled`),
    addCoins: db.prepare('UPDATE users SET coins = coins + ? WHERE id = ?'),
    addTickets: db.prepare('UPDATE users SET tickets = tickets + ? WHERE id = ?'),
    ticketsEarned: db.prepare('SELECT count FROM ticket_rewards WHERE user_id = ? AND day = ?'),
    earnTicket: db.prepare(`INSERT INTO ticket_rewards (user_id, day, count) VALUES (?, ?, 1)
        ON CONFLICT (user_id, day) DO UPDATE SET count = count + 1`),
    forgetTicketDays: db.prepare('DELETE FROM ticket_rewards WHERE user_id = ? AND day < ?'),
  };

  // Whether the user's daily reward waits today, and today's place in the cycle.
  function dailyState(userId, day = today()) {
    const last = q.daily.get(userId);
    if (!last) return { waiting: true, day: 0 };
    if (last.last_day === day) return { waiting: false, day: last.last_index };
    if (last.last_day === day - 1) return { waiting: true, day: (last.last_index + 1) % DAILY_CYCLE.length };
    return { waiting: true, day: 0 };
  }

  // --- discs

  // One transaction: the check and the charge cannot be split by another buy, and the charge only
  // happens while the coins are there (two buys racing for the last coins: one wins).
  const buyDisc = db.transaction((userId, disc) => {
    const row = q.user.get(userId);
    if (!row) return { code: TEXT.discNotFound };
    if (ownedDiscs(row.bought_discs).includes(String(disc))) return { code: 'youAlreadyBoughtDisc' };
    const price = DISC_PRICES[disc];
    if (row.coins < price) return { code: 'notEnoughCoin' };
    if (q.buy.run(price, `${disc},`, userId, price).changes !== 1) return { code: 'notEnoughCoin' };
    return { coins: row.coins - price };
  });

  function discBuy(socket, p) {
    const userId = socket.data.userId;
    const disc = discNumber(p.discID);
    if (disc === null || disc === 0) return notify(socket, disc === 0 ? 'youAlreadyBoughtDisc' : TEXT.discNotFound);
    const result = buyDisc.immediate(userId, disc);
    if (result.code) return notify(socket, result.code);
    log.info(`user ${userId} bought disc ${disc} for ${DISC_PRICES[disc]} coins`);
    socket.emit('discBuy', { disc: String(disc), coin: result.coins });
  }

  function discSelect(socket, p) {
    const userId = socket.data.userId;
    const disc = discNumber(p.discID);
    if (disc === null) return notify(socket, TEXT.discNotFound);
    const row = q.user.get(userId);
    if (!row || !ownedDiscs(row.bought_discs).includes(String(disc))) return notify(socket, 'youNeedBoughtDisc');
    if (row.disc === String(disc)) return notify(socket, 'alreadySelected');
    q.select.run(String(disc), userId);
    socket.emit('discSelect', { disc: String(disc) });
  }

  // --- rewarded adverts: a claim needs a rewarded advert that this server served to the user, on the
  // connection that claims, and that has run for its whole length since; each view pays once.
  //
  // A view started over the socket ("adViewStart") belongs to that connection: nobody else can start
  // one for it. The HTTP start names its connection by the socket id, which every room record shows, so
  // whoever knows it could send one: such a start never replaces a running view, so it cannot void one
  // (a view ends only when it pays, expires, or its connection no longer holds the user's session).

  function running(userId, now) {
    const view = views.get(userId);
    if (!view || now - view.startedAt > VIEW_LIFETIME_MS) return undefined;
    const holder = sessions.sessionOf(userId);
    return holder?.connected && holder.id === view.socketId ? view : undefined;
  }

  // Records a rewarded view of `userId` on the connection `socketId`; `bound`: started by that
  // connection itself. False when a running view stands.
  function recordView(userId, socketId, placement, bound) {
    if (PLACEMENTS[placement]?.type !== 'rewarded') return true;
    const now = clock();
    // views never claimed are forgotten, so the map holds at most the users of the last minutes
    for (const [id, view] of views) if (now - view.startedAt > VIEW_LIFETIME_MS) views.delete(id);
    const current = running(userId, now);
    if (current && !(bound && current.socketId === socketId)) {
      log.debug(`user ${userId}: a rewarded advert started over HTTP while one runs; the running one stands`);
      return false;
    }
    views.set(userId, { startedAt: now, socketId, bound });
    log.debug(`user ${userId} started a rewarded advert${bound ? '' : ' (told over HTTP)'}`);
    return true;
  }

  // Whether the user's view on `socket` has run its length (it is not used up).
  function viewWatched(userId, socket) {
    const now = clock();
    const view = running(userId, now);
    return Boolean(view && view.socketId === socket.id && now - view.startedAt >= config.adsRewardedSeconds * 1000 - VIEW_SLACK_MS);
  }

  function adViewStart(socket, p) {
    recordView(socket.data.userId, socket.id, p.placement, true);
  }

  // --- the daily reward and the free tickets: what is owed is read inside the same immediate
  // transaction that pays it, so two server processes on one database file cannot both pay it.

  const takeDaily = db.transaction((userId, day, x2, watched) => {
    const state = dailyState(userId, day);
    if (!state.waiting) return { code: TEXT.dailyTaken };
    if (x2 && config.dailyDoublings < 1) return { code: TEXT.doublingOff };
    if (x2 && !watched) return { code: TEXT.adNotWatched };
    const reward = DAILY_CYCLE[state.day];
    const amount = reward.amount * (x2 ? 2 : 1);
    (reward.kind === 'coin' ? q.addCoins : q.addTickets).run(amount, userId);
    q.saveDaily.run(userId, day, state.day, x2 ? 1 : 0);
    const row = q.user.get(userId);
    return { place: state.day, answer: reward.kind === 'coin' ? { coin: row.coins } : { ticket: row.tickets } };
  });

  function dailyTake(socket, p) {
    const userId = socket.data.userId;
    if (toWholeNumber(p.id) !== userId) {
      log.warn(`"dailyTake" from ${socket.id} dropped: "id" does not name the signed-in user`);
      return;
    }
    const x2 = p.x2 === true;
    const result = takeDaily.immediate(userId, today(), x2, x2 && viewWatched(userId, socket));
    if (result.code) return notify(socket, result.code);
    if (x2) views.delete(userId);
    log.info(`user ${userId} took the daily reward of day ${result.place}${x2 ? ', doubled' : ''}`);
    socket.emit('daily', result.answer);
  }

  const earn = db.transaction((userId, day, watched) => {
    const earned = q.ticketsEarned.get(userId, day)?.count ?? 0;
    if (earned >= config.freeTicketsPerDay) return { code: TEXT.ticketLimit };
    if (!watched) return { code: TEXT.adNotWatched };
    q.forgetTicketDays.run(userId, day);
    q.earnTicket.run(userId, day);
    q.addTickets.run(config.ticketReward, userId);
    return { earned: earned + 1, row: q.user.get(userId) };
  });

  function earnTicket(socket) {
    const userId = socket.data.userId;
    const result = earn.immediate(userId, today(), viewWatched(userId, socket));
    if (result.code) return notify(socket, result.code);
    views.delete(userId);
    log.info(`user ${userId} earned a ticket by an advert (${result.earned} today)`);
    sendCoinAndTicket(socket, result.row.coins, result.row.tickets);
  }

  // --- the advertising service's HTTP side (http.js)

  const ads = {
    // The placements offered to `gameId`, or null for a game the service does not know.
    placements(gameId) {
      if (gameId !== config.adsGameId) return null;
      const seconds = { video: config.adsInterstitialSeconds, rewardedVideo: config.adsRewardedSeconds };
      return Object.entries(PLACEMENTS).map(([placement, p]) => ({
        placement, type: p.type, creative: p.creative, seconds: seconds[placement],
        skipAfter: p.type === 'rewarded' ? null : Math.min(config.adsInterstitialSkipAfter, seconds[placement]),
      }));
    },
    // A view starting on the connection `session` (its socket id), asked from `address`. False when
    // no signed-in connection of that id and address exists.
    startView({ gameId, placement, session, address }) {
      if (gameId !== config.adsGameId || !PLACEMENTS[placement]) return false;
      const socket = io.sockets.sockets.get(session);
      const userId = socket?.data.userId;
      const socketAddress = socket?.data.address;
      if (userId == null || socketAddress !== address) return false;
      recordView(userId, session, placement, false);
      return true;
    },
  };

  const discRules = { fields: { discID: 'string', myID: 'id?' }, auth: true, myID: true };
  return {
    handlers: {
      discSelect: [discRules, discSelect],
      discBuy: [discRules, discBuy],
      dailyTake: [{ fields: { id: 'id', day: 'number?', x2: 'boolean?' }, auth: true }, dailyTake],
      earnTicket: [{ payload: 'optional', fields: { myID: 'id?' }, auth: true, myID: true }, earnTicket],
      adViewStart: [{ fields: { placement: 'string', myID: 'id?' }, auth: true, myID: true }, adViewStart],
    },
    dailyState: (userId) => dailyState(userId),
    ads,
  };
}

module.exports = { name: 'economy', create, DISC_PRICES, DAILY_CYCLE };
