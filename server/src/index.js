'use strict';
// The game server process: settings from the environment, one "listening on" line on stdout
// once it accepts connections, logs on stderr, clean exit on SIGTERM and SIGINT.
const { createGameServer } = require('./server');

async function main() {
  let server;
  try {
    server = createGameServer();
  } catch (err) {
    process.stderr.write(`cannot start: ${err.message}\n`);
    process.exit(1);
  }
  const { log } = server;
  // handlers and timers catch their own errors; these are the last line so that nothing that
  // slips through takes every match down with it
  process.on('uncaughtException', (err) => log.error('uncaught exception:', err));
  process.on('unhandledRejection', (err) => log.error('unhandled rejection:', err));
  const { host, port } = await server.start().catch((err) => {
    log.error(`cannot listen on ${server.config.host}:${server.config.port}: ${err.message}`);
    process.exit(1);
  });
  process.stdout.write(`listening on http://${host}:${port}\n`);

  const shutdown = (signal) => {
    log.info(`${signal} received, shutting down`);
    server.stop().then(() => process.exit(0));
    // a stuck socket must not keep the process alive for long
    setTimeout(() => process.exit(0), 3000).unref();
  };
  process.once('SIGTERM', () => shutdown('SIGTERM'));
  process.once('SIGINT', () => shutdown('SIGINT'));
}

main();
