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

const DOMAINS = [
  require('./accounts'),
  require('./friends'),
  require('./training'),
  require('./matchrecord'),
  require('./rooms'),
  require('./invitations'),
  require('./match'),
  require('./leagues'),
  require('./economy'),
  require('./teams'),
];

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
  let ctx = null;
  const httpServer = http.createServer(createRequestHandler(log, () => ctx.economy.ads, { config, budgets, addressOf }));
  const io = new Server(httpServer, {
    pingInterval: config.pingIntervalMs,
    pingTimeout: config.pingTimeoutMs,
    maxHttpBufferSize: config.maxPayloadBytes,
    serveClient: false,
    // a handshake past the address's budget of connections is refused before it costs anything
    allowRequest: (req, callback) => callback(null, budgets.admits(addressOf(req))),
  });
  io.engine.on('connection', (conn) => budgets.opened(conn, addressOf(conn.request)));

  // What every domain module sees. Modules reach each other through it (ctx.rooms, ctx.match ...).
  const onlineCount = new OnlineCount(io);
  ctx = { config, log, db, io, clock, budgets, onlineCount, shuttingDown: false };
  const domains = DOMAINS.map((domain) => {
    const module = domain.create(ctx);
    ctx[domain.name] = module;
    return module;
  });

  const known = new Set(domains.flatMap((m) => Object.keys(m.handlers ?? {})));
  io.on('connection', (socket) => {
    socket.data.userId = null;
    socket.data.address = addressOf(socket.request);
    watchInbound(ctx, socket);
    boundOutbound(ctx, socket);
    log.debug(`connection ${socket.id} from ${socket.data.address} (${onlineCount.count + 1} connected)`);
    for (const module of domains) {
      for (const [event, [rules, handler]] of Object.entries(module.handlers ?? {})) {
        socket.on(event, guard(ctx, socket, event, rules, handler));
      }
    }
    socket.onAny((event) => {
      if (!known.has(event)) log.debug(`unknown event ${quote(event)} from ${socket.id} ignored`);
    });
    socket.on('disconnect', (reason) => {
      onlineCount.closed();
      log.debug(`disconnect ${socket.id}: ${reason}`);
      // later modules depend on earlier ones (rooms on accounts), so leave in reverse order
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
    ctx.shuttingDown = true;
    stopping = new Promise((resolve) => {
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

  return { start, stop, io, db, config, ctx, get address() { return address; } };
}

module.exports = { createGameServer };
