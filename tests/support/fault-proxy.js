'use strict';
// A TCP proxy for tests that puts faults between a client and the real server, on command.
//
//   node fault-proxy.js TARGET_PORT [LISTEN_PORT]
//
// It prints "listening on PORT" once it accepts connections, then reads one command per line on standard
// input and answers each with one line ("ok ..." or "error ..."):
//   drop          close both ends of every current connection (a lost link the client notices at once)
//   freeze        stop forwarding on every current connection, both ends kept open (a network switch:
//                 neither side notices until its heartbeat gives up); new connections are forwarded
//   cut-clients   close the client end of every frozen connection and keep its server end open, so the
//                 server still holds a half-open connection while the client makes a new one
//   delay MS      hold every chunk MS milliseconds before forwarding it (0: none)
//   refuse        stop listening and close every connection: new ones are refused (the server is gone)
//   count         the number of connections open now
// Standard input closing ends the proxy.
const net = require('node:net');
const readline = require('node:readline');

const targetPort = Number(process.argv[2]);
const listenPort = Number(process.argv[3] ?? 0);
if (!Number.isInteger(targetPort) || targetPort <= 0) {
  process.stderr.write('usage: node fault-proxy.js TARGET_PORT [LISTEN_PORT]\n');
  process.exit(2);
}

let delayMs = 0;
const links = new Set(); // { client, server, frozen }

function forward(link, from, to) {
  from.on('data', (chunk) => {
    if (link.frozen) return; // swallowed: nothing reaches the other side, nothing is answered
    if (delayMs > 0) setTimeout(() => { if (!link.frozen && !to.destroyed) to.write(chunk); }, delayMs);
    else to.write(chunk);
  });
}

const server = net.createServer((client) => {
  const upstream = net.connect(targetPort, '127.0.0.1');
  const link = { client, server: upstream, frozen: false };
  links.add(link);
  forward(link, client, upstream);
  forward(link, upstream, client);
  const end = () => {
    links.delete(link);
    if (!link.keepServer) upstream.destroy();
    client.destroy();
  };
  client.on('close', () => { if (!link.frozen || !link.keepServer) end(); });
  upstream.on('close', () => { links.delete(link); client.destroy(); });
  client.on('error', () => {});
  upstream.on('error', () => {});
});

const commands = {
  drop() {
    const n = links.size;
    for (const link of [...links]) {
      link.client.destroy();
      link.server.destroy();
      links.delete(link);
    }
    return `dropped ${n}`;
  },
  freeze() {
    let n = 0;
    for (const link of links) if (!link.frozen) { link.frozen = true; n++; }
    return `froze ${n}`;
  },
  'cut-clients'() {
    let n = 0;
    for (const link of [...links]) {
      if (!link.frozen) continue;
      link.keepServer = true; // the server end stays open and silent
      link.client.destroy();
      links.delete(link);
      n++;
    }
    return `cut ${n}`;
  },
  delay(ms) {
    const value = Number(ms);
    if (!Number.isFinite(value) || value < 0) throw new Error('delay needs milliseconds');
    delayMs = value;
    return `delay ${value}`;
  },
  refuse() {
    server.close();
    return `refusing; ${commands.drop()}`;
  },
  count() {
    return `${links.size} open`;
  },
};

server.listen(listenPort, '127.0.0.1', () => {
  process.stdout.write(`listening on ${server.address().port}\n`);
  const input = readline.createInterface({ input: process.stdin });
  input.on('line', (line) => {
    const [name, ...args] = line.trim().split(/\s+/);
    if (!name) return;
    try {
      if (!commands[name]) throw new Error(`unknown command ${name}`);
      process.stdout.write(`ok ${commands[name](...args)}\n`);
    } catch (err) {
      process.stdout.write(`error ${err.message}\n`);
    }
  });
  input.on('close', () => process.exit(0));
});
