'use strict';
// Builds the game server: HTTP server, Socket.IO, database and the domain modules. index.js
// runs it as a process; tests create it in-process with their own settings.
const http = require('node:http');
const { Server } = require('socket.io');
const { loadConfig } = require('./config');
const { createLogger, quote } = require('./log');
const { openDatabase } = require('./db');
const { createRequestHandler } = require('./http');
const { guard } = require('./guard');
const { watchInbound } = require('./inbound');
const { requestAddress } = require('./address');
const { AddressBudgets } = require('./budgets');
const { boundOutbound } = require('./outbound');
const { OnlineCount } = require('./onlinecount');

const MODULES = {
  sessions: require('./sessions'),
  training: require('./training'),
  leagues: require('./leagues'),
  teams: require('./teams'),
  matchRecords: require('./matchrecord'),
  rooms: require('./rooms'),
  friends: require('./friends'),
  invitations: require('./invitations'),
  matchFind: require('./matchfind'),
  match: require('./match'),
  economy: require('./economy'),
  accounts: require('./accounts'),
};

// The domain modules, each given only what its create() names. A module is made after every module it
// is given, so none can depend on one made after it: the graph has no cycle (tools/module-graph.js
// prints it). Where a lower module must tell a higher one, it emits an event the higher one hears
// (rooms.js).
function createDomains({ config, log, db, io, clock, onlineCount }) {
  const sessions = MODULES.sessions.create({ db });
  const training = MODULES.training.create();
  const leagues = MODULES.leagues.create({ db, config, log, sessions });
  const teams = MODULES.teams.create({ db, log, config, clock, sessions, leagues });
  const matchRecords = MODULES.matchRecords.create({ db, log, teams });
  const rooms = MODULES.rooms.create({ io, log, config, db });
  const friends = MODULES.friends.create({ db, log, config, clock, sessions, rooms });
  const invitations = MODULES.invitations.create({ db, log, config, clock, sessions, rooms });
  const matchFind = MODULES.matchFind.create({ sessions, rooms, invitations });
  const match = MODULES.match.create({ io, log, config, rooms, matchRecords });
  const economy = MODULES.economy.create({ db, log, config, clock, sessions, io });
  const accounts = MODULES.accounts.create({ db, log, config, clock, sessions, onlineCount, rooms, friends, economy, teams });
  return { sessions, training, leagues, teams, matchRecords, rooms, friends, invitations, matchFind, match, economy, accounts };
}

// The order in which the modules' handlers are registered and their close() runs; a disconnect
// cleans up in the reverse order (rooms before accounts: the room is left before the session ends).
const ORDER = ['accounts', 'friends', 'training', 'matchRecords', 'rooms', 'invitations', 'matchFind', 'match',
  'leagues', 'economy', 'teams', 'sessions'];

// settings: values by key (see config.js) that win over `env`, the environment the rest is read
// from; logger: where log lines go (default: stderr at LOG_LEVEL); clock: the time in ms (tests move
// it to other days), Date.now by default.
function createGameServer({ settings = {}, env = process.env, logger, clock = Date.now } = {}) {
  const config = loadConfig(env, settings);
  const log = logger ?? createLogger(config.logLevel);
  const db = openDatabase(config.dbPath, log);
  const budgets = new AddressBudgets(config, log);
  const addressOf = (req) => requestAddress(req, config.trustProxy);
  // the advertising service's routes reach the economy module once it exists
  let made = null;
  const httpServer = http.createServer(createRequestHandler(log, () => made.economy.ads, { config, budgets, addressOf }));
  const io = new Server(httpServer, {
    pingInterval: config.pingIntervalMs,
    pingTimeout: config.pingTimeoutMs,
    maxHttpBufferSize: config.maxPayloadBytes,
    serveClient: false,
    // a handshake past the address's budget of connections is refused before it costs anything
    allowRequest: (req, callback) => callback(null, budgets.admits(addressOf(req))),
  });
  io.engine.on('connection', (conn) => budgets.opened(conn, addressOf(conn.request)));

  const onlineCount = new OnlineCount(io);
  made = createDomains({ config, log, db, io, clock, onlineCount });
  const unordered = Object.keys(made).filter((name) => !ORDER.includes(name));
  if (unordered.length) throw new Error(`modules without a place in ORDER: ${unordered.join(', ')}`);
  const domains = ORDER.map((name) => made[name]);

  // every event's [rules, handler], from the module that answers it
  const handlers = {};
  for (const module of domains) {
    for (const [event, entry] of Object.entries(module.handlers ?? {})) {
      if (Object.hasOwn(handlers, event)) throw new Error(`two modules answer "${event}"`);
      handlers[event] = entry;
    }
  }
  const guarded = { log };
  const connectionLimits = { config, log, budgets };
  io.on('connection', (socket) => {
    socket.data.userId = null;
    socket.data.address = addressOf(socket.request);
    watchInbound(connectionLimits, socket);
    boundOutbound(connectionLimits, socket);
    log.debug(`connection ${socket.id} from ${socket.data.address} (${onlineCount.count + 1} connected)`);
    for (const [event, [rules, handler]] of Object.entries(handlers)) {
      socket.on(event, guard(guarded, socket, event, rules, handler));
    }
    socket.onAny((event) => {
      if (!Object.hasOwn(handlers, event)) log.debug(`unknown event ${quote(event)} from ${socket.id} ignored`);
    });
    socket.on('disconnect', (reason) => {
      onlineCount.closed();
      log.debug(`disconnect ${socket.id}: ${reason}`);
      for (const module of [...domains].reverse()) {
        try {
          module.onDisconnect?.(socket);
        } catch (err) {
          log.error(`disconnect clean-up failed for ${socket.id}:`, err);
        }
      }
    });
    onlineCount.opened(socket);
  });

  let address = null;
  function start() {
    return new Promise((resolve, reject) => {
      httpServer.once('error', reject);
      httpServer.listen(config.port, config.host, () => {
        httpServer.off('error', reject);
        const a = httpServer.address();
        address = { host: config.host, port: a.port };
        resolve(address);
      });
    });
  }

  let stopping = null;
  function stop() {
    if (stopping) return stopping;
    stopping = new Promise((resolve) => {
      // each module stops its timers, and from now on judges nobody by the disconnects that follow
      for (const module of domains) module.close?.();
      budgets.close();
      onlineCount.close();
      // io.close disconnects every socket and closes the HTTP server
      io.close(() => {
        db.close();
        resolve();
      });
    });
    return stopping;
  }

  // Besides the server itself: its log (index.js), every event's [rules, handler], and for tests that
  // look inside a match, the rooms by name, a room's match, and the relay of its gathered reports now.
  const roomsByName = { get: (name) => made.rooms.get(name), has: (name) => made.rooms.get(name) !== undefined };
  return {
    start, stop, io, db, config, log, handlers, rooms: roomsByName,
    match: { flush: made.match.flush, of: made.match.matchOf },
    get address() { return address; },
  };
}

module.exports = { createGameServer };
